/*
 * Builds the player's graphics choice from key and value pairs, keeps the preset and its parts in
 * step when either changes, and turns the choice back into pairs. The constructor goes through the
 * settings twice, preset first and parts second, so a preset listed after a part does not
 * overwrite it. Both setters end in changed(), but the constructor does not call it, so loading
 * neither saves nor raises the revision.
 */
#include "platform/render/graphics_settings.h"

#include <cstdio>

namespace iron {

namespace {

/// Reads one part into `quality`; false when `key` is no part.
bool read_part(const std::string& key, const std::string& value, GraphicsQuality& quality, std::string& why) {
  // Returns true even for a bad value, because the result only says that the key is known. Failure
  // shows in `why`, which therefore has to come in empty.
  const auto take = [&](const auto& parsed, auto& into) {
    if (parsed) into = *parsed;
    return true;
  };
  if (key == "graphics.render_scale") return take(parse_render_scale(value, why), quality.render_scale);
  if (key == "graphics.shadows") return take(parse_shadow_tier(value, why), quality.shadows);
  if (key == "graphics.shadow_detail") return take(parse_shadow_detail(value, why), quality.shadow_detail);
  if (key == "graphics.lod_bias") return take(parse_lod_bias(value, why), quality.lod_bias);
  if (key == "graphics.fog") return take(parse_switch(value, why), quality.fog);
  return false;
}

}  // namespace

std::string setting_number(float value) {
  char text[32];
  // %g drops trailing zeros and keeps six significant digits, so 0.75f gives "0.75" and 1.0f gives
  // "1".
  std::snprintf(text, sizeof text, "%g", double(value));
  return text;
}

GraphicsSettings::GraphicsSettings(const SettingEntries& settings, std::ostream& diagnostics, Saver save)
    : save_(std::move(save)) {
  const auto ignoring = [&](const std::string& key, const std::string& why) {
    diagnostics << "ironpolis: ignoring setting '" << key << "': " << why << '\n';
  };
  for (const auto& [key, value] : settings) {
    std::string why;
    if (key != "graphics.preset") continue;
    if (const auto p = parse_preset(value, why)) preset_ = *p;
    else ignoring(key, why);
  }
  // The parts start from the preset's; those the settings give override them.
  quality_ = preset_quality(preset_);
  bool parts_given = false;
  for (const auto& [key, value] : settings) {
    std::string why;
    if (!read_part(key, value, quality_, why)) continue;
    if (why.empty()) parts_given = true;
    else ignoring(key, why);
  }
  // Low with a shadow detail of 1024 matches no preset and becomes Custom. With no valid part
  // given the preset stays as read, even Custom.
  if (parts_given && preset_ != QualityPreset::kAuto) preset_ = preset_of(quality_);
}

void GraphicsSettings::set_preset(QualityPreset preset) {
  preset_ = preset;
  // preset_quality returns High's parts for Custom, which would wipe out the player's mix.
  if (preset != QualityPreset::kCustom) quality_ = preset_quality(preset);
  changed();
}

void GraphicsSettings::set_quality(const GraphicsQuality& quality) {
  quality_ = quality;
  if (preset_ != QualityPreset::kAuto) preset_ = preset_of(quality);
  changed();
}

void GraphicsSettings::changed() {
  ++revision_;
  // The saver is optional, and calling an empty std::function throws.
  if (save_) save_(entries());
}

SettingEntries GraphicsSettings::entries() const {
  return {{"graphics.preset", std::string(preset_name(preset_))},
          {"graphics.render_scale", setting_number(quality_.render_scale)},
          {"graphics.shadows", std::string(shadow_tier_name(quality_.shadows))},
          {"graphics.shadow_detail", std::to_string(quality_.shadow_detail)},
          {"graphics.lod_bias", setting_number(quality_.lod_bias)},
          {"graphics.fog", quality_.fog ? "on" : "off"}};
}

}  // namespace iron
