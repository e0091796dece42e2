/*
 * Translates graphics quality presets into concrete parts and back, and converts both to and from
 * settings text. The table in preset_quality serves both directions, since preset_of finds a
 * preset by comparing whole sets of parts against it. The preset and shadow parsers match text
 * against what the name functions return, so a name changed there changes what is accepted, while
 * the `why` texts spell the names out again and have to be changed by hand.
 */
#include "platform/render/graphics_quality.h"

#include <cmath>
#include <cstdlib>

namespace iron {

namespace {

// Auto and Custom are left out because their parts equal High's, so comparing parts could not tell
// the three apart.
constexpr QualityPreset kFixedPresets[] = {QualityPreset::kLow, QualityPreset::kMedium, QualityPreset::kHigh};

/// A finite number and nothing else (strtod rather than from_chars: the browser build's library
/// has no floating-point from_chars).
std::optional<double> number(std::string_view text) {
  // strtod needs a terminated string, which a string_view does not promise.
  const std::string s(text);
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it can't use, so "0.5x" leaves `end` short of the end.
  // "inf" and "nan" are read whole and fall to isfinite.
  if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

/// `range` says the bounds as the player writes them ("0.5 to 1").
std::optional<float> number_within(std::string_view text, double min, double max, const char* range, std::string& why) {
  const auto v = number(text);
  // Both bounds are included. `why` is left untouched on success, and GraphicsSettings relies on
  // that to tell good values from bad.
  if (v && *v >= min && *v <= max) return float(*v);
  why = std::string("must be a number from ") + range;
  return std::nullopt;
}

}  // namespace

GraphicsQuality preset_quality(QualityPreset preset) {
  switch (preset) {
    // The values follow the declaration order of the fields: render scale, shadows, shadow detail,
    // level-of-detail bias, fog.
    case QualityPreset::kLow: return {0.5f, ShadowTier::kMoving, 512, 1.0f, true};
    case QualityPreset::kMedium: return {0.75f, ShadowTier::kAll, 1024, 0.5f, true};
    // High, Auto and Custom take the field defaults of GraphicsQuality, so changing a default
    // there changes High as well.
    default: return {};
  }
}

QualityPreset preset_of(const GraphicsQuality& quality) {
  for (QualityPreset p : kFixedPresets)
    if (preset_quality(p) == quality) return p;
  return QualityPreset::kCustom;
}

std::string_view preset_name(QualityPreset preset) {
  switch (preset) {
    case QualityPreset::kLow: return "low";
    case QualityPreset::kMedium: return "medium";
    case QualityPreset::kHigh: return "high";
    case QualityPreset::kAuto: return "auto";
    case QualityPreset::kCustom: break;
  }
  return "custom";
}

std::string_view shadow_tier_name(ShadowTier tier) {
  switch (tier) {
    case ShadowTier::kOff: return "off";
    case ShadowTier::kMoving: return "moving";
    case ShadowTier::kAll: break;
  }
  return "all";
}

std::string preset_label(QualityPreset preset) {
  std::string label(preset_name(preset));
  // Shifts an ASCII lowercase letter to uppercase, so "low" becomes "Low"; each preset name has to
  // start with one.
  label[0] = char(label[0] - 'a' + 'A');
  return label;
}

std::optional<QualityPreset> parse_preset(std::string_view text, std::string& why) {
  for (QualityPreset p : {QualityPreset::kLow, QualityPreset::kMedium, QualityPreset::kHigh, QualityPreset::kAuto,
                          QualityPreset::kCustom})
    if (text == preset_name(p)) return p;
  why = "must be low, medium, high, auto or custom";
  return std::nullopt;
}

std::optional<ShadowTier> parse_shadow_tier(std::string_view text, std::string& why) {
  for (ShadowTier t : {ShadowTier::kOff, ShadowTier::kMoving, ShadowTier::kAll})
    if (text == shadow_tier_name(t)) return t;
  why = "must be off, moving or all";
  return std::nullopt;
}

std::optional<float> parse_render_scale(std::string_view text, std::string& why) {
  return number_within(text, GraphicsQuality::kMinScale, GraphicsQuality::kMaxScale, "0.5 to 1", why);
}

std::optional<int> parse_shadow_detail(std::string_view text, std::string& why) {
  // Compares text rather than numbers, so "1024.0" or "0512" is refused.
  for (int texels : {512, 1024, 2048})
    if (text == std::to_string(texels)) return texels;
  why = "must be 512, 1024 or 2048";
  return std::nullopt;
}

std::optional<float> parse_lod_bias(std::string_view text, std::string& why) { return number_within(text, 0, 2, "0 to 2", why); }

std::optional<bool> parse_switch(std::string_view text, std::string& why) {
  if (text == "on") return true;
  if (text == "off") return false;
  why = "must be on or off";
  return std::nullopt;
}

}  // namespace iron
