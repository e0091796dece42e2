// How much the renderer spends on a frame: the parts a player can set (render scale of the 3D
// view, shadows, their detail, the meshes' level of detail, fog) and the presets that set them
// together. Pure data and its settings text; the renderer applies it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace iron {

/// Which shapes cast shadows: none, only those that can move (the static city's shadows gone),
/// or every one.
enum class ShadowTier { kOff, kMoving, kAll };

struct GraphicsQuality {
  static constexpr float kMinScale = 0.5f, kMaxScale = 1.0f;
  /// The 3D view is drawn at this fraction of the window's size in each direction and stretched
  /// over it; the UI is always drawn at the window's own size. [Limit: 0.5 … 1]
  float render_scale = 1.0f;
  ShadowTier shadows = ShadowTier::kAll;
  /// Texels per side of the sun's shadow map: 512, 1024 or 2048.
  int shadow_detail = 1024;
  /// Round shapes take their coarser meshes at 2^bias times the size on screen they do at 0.
  /// [Limit: 0 … 2]
  float lod_bias = 0.0f;
  /// Haze towards the sky with distance. Without it the view still ends where the fog would.
  bool fog = true;
  bool operator==(const GraphicsQuality&) const = default;
};

/// Auto starts from High and lets the frame-time controller lower its render scale, then its
/// shadows; Custom is any mix of parts that is no preset.
enum class QualityPreset { kLow, kMedium, kHigh, kAuto, kCustom };

/// The parts of a preset (Auto: where it starts; Custom: High's).
GraphicsQuality preset_quality(QualityPreset preset);
/// The preset whose parts are `quality` (Low, Medium or High), else Custom.
QualityPreset preset_of(const GraphicsQuality& quality);

/// Settings text: "low", "medium", "high", "auto", "custom"; "off", "moving", "all".
std::string_view preset_name(QualityPreset preset);
std::string_view shadow_tier_name(ShadowTier tier);
/// The value for the player to read: "Low", "Medium", …
std::string preset_label(QualityPreset preset);

/// Parses settings text; on a bad value returns nothing and sets `why` to what is expected.
std::optional<QualityPreset> parse_preset(std::string_view text, std::string& why);
std::optional<ShadowTier> parse_shadow_tier(std::string_view text, std::string& why);
std::optional<float> parse_render_scale(std::string_view text, std::string& why);
std::optional<int> parse_shadow_detail(std::string_view text, std::string& why);
std::optional<float> parse_lod_bias(std::string_view text, std::string& why);
std::optional<bool> parse_switch(std::string_view text, std::string& why);  ///< "on" / "off"

}  // namespace iron
