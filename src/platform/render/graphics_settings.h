// The player's graphics choice for a run: a preset and its parts, read from the settings, changed
// by the settings panels, saved back by whoever runs the game, applied by the window's renderer.
// Graphics-free, so the panels work the same headless.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/graphics_quality.h"
#include "platform/runtime.h"

namespace iron {

using SettingEntries = std::vector<std::pair<std::string, std::string>>;

class GraphicsSettings final : public FrameService {
 public:
  /// Until the player chooses. A phone's page has several times the window's pixels and far less to
  /// draw them with, so the browser build starts on Auto, which lowers the 3D view's render scale
  /// until the frame holds the display's rate; the window starts on High.
#ifdef __EMSCRIPTEN__
  static constexpr QualityPreset kDefaultPreset = QualityPreset::kAuto;
#else
  static constexpr QualityPreset kDefaultPreset = QualityPreset::kHigh;
#endif

  /// Receives the settings to keep whenever the player changes one.
  using Saver = std::function<void(const SettingEntries&)>;

  /// The choice the settings make ("graphics.preset" and the parts "graphics.render_scale",
  /// "graphics.shadows", "graphics.shadow_detail", "graphics.lod_bias", "graphics.fog"; later
  /// entries win). Parts that differ from Low's, Medium's or High's make the choice Custom. A bad value
  /// is reported on `diagnostics` as "ironpolis: ignoring setting '<key>': <why>" and left out.
  GraphicsSettings(const SettingEntries& settings, std::ostream& diagnostics, Saver save = {});

  QualityPreset preset() const { return preset_; }
  /// The parts chosen; under Auto, the most it may spend.
  const GraphicsQuality& quality() const { return quality_; }
  /// Picks a preset: Low, Medium, High and Auto set their parts, Custom keeps the parts as they are.
  void set_preset(QualityPreset preset);
  /// Sets the parts; the preset becomes the one they match, else Custom (Auto stays Auto, its
  /// parts the new ceiling).
  void set_quality(const GraphicsQuality& quality);
  /// Counts the changes, so a renderer can tell when to pick them up.
  std::uint64_t revision() const { return revision_; }

  /// The settings text of the choice, as the settings file keeps it.
  SettingEntries entries() const;

 private:
  void changed();

  QualityPreset preset_ = kDefaultPreset;
  GraphicsQuality quality_;
  Saver save_;
  std::uint64_t revision_ = 0;
};

/// Settings text of a number as the game writes it: "0.75", "1".
std::string setting_number(float value);

}  // namespace iron
