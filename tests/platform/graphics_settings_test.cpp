// The player's graphics choice as the settings give it, change it and keep it.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/render/graphics_settings.h"

namespace {

using iron::GraphicsQuality;
using iron::QualityPreset;

// Changes one field of the preset and leaves the others, so an expected value differs from its
// preset in the scale alone.
GraphicsQuality with_scale(QualityPreset preset, float scale) {
  GraphicsQuality q = iron::preset_quality(preset);
  q.render_scale = scale;
  return q;
}

TEST(GraphicsSettings, TheSettingsGiveAPresetAndItsParts) {
  // One row is a set of stored entries and everything they must lead to. The preset's name follows
  // from the parts as much as from the entry: a scale of 0.75 and a bias of 0.5 with no preset
  // named add up to Medium, while High with a scale of 0.75 matches no preset and becomes Custom.
  struct Case {
    const char* what;
    iron::SettingEntries settings;
    QualityPreset preset;
    GraphicsQuality quality;
    // Compared as the complete text, so a row with an empty string also proves that nothing was
    // reported.
    std::string diagnostics;
  } cases[] = {
      {"nothing set", {}, QualityPreset::kHigh, {}, ""},
      {"a preset", {{"graphics.preset", "low"}}, QualityPreset::kLow, iron::preset_quality(QualityPreset::kLow), ""},
      {"a part beside a preset", {{"graphics.preset", "high"}, {"graphics.render_scale", "0.75"}},
       QualityPreset::kCustom, with_scale(QualityPreset::kHigh, 0.75f), ""},
      {"parts that are a preset's", {{"graphics.render_scale", "0.75"}, {"graphics.lod_bias", "0.5"}},
       QualityPreset::kMedium, iron::preset_quality(QualityPreset::kMedium), ""},
      {"Auto with a lower ceiling", {{"graphics.preset", "auto"}, {"graphics.render_scale", "0.5"}},
       QualityPreset::kAuto, with_scale(QualityPreset::kHigh, 0.5f), ""},
      {"an unknown preset", {{"graphics.preset", "ultra"}}, QualityPreset::kHigh, {},
       "ironpolis: ignoring setting 'graphics.preset': must be low, medium, high, auto or custom\n"},
      {"a scale out of range", {{"graphics.render_scale", "0.3"}}, QualityPreset::kHigh, {},
       "ironpolis: ignoring setting 'graphics.render_scale': must be a number from 0.5 to 1\n"},
      {"a scale that is no number", {{"graphics.render_scale", "0.75x"}}, QualityPreset::kHigh, {},
       "ironpolis: ignoring setting 'graphics.render_scale': must be a number from 0.5 to 1\n"},
      {"an unknown shadow tier", {{"graphics.shadows", "some"}}, QualityPreset::kHigh, {},
       "ironpolis: ignoring setting 'graphics.shadows': must be off, moving or all\n"},
      {"a map size of no kind", {{"graphics.shadow_detail", "1000"}}, QualityPreset::kHigh, {},
       "ironpolis: ignoring setting 'graphics.shadow_detail': must be 512, 1024 or 2048\n"},
      {"a bias that is not finite", {{"graphics.lod_bias", "nan"}}, QualityPreset::kHigh, {},
       "ironpolis: ignoring setting 'graphics.lod_bias': must be a number from 0 to 2\n"},
      {"fog neither on nor off", {{"graphics.fog", "yes"}}, QualityPreset::kHigh, {},
       "ironpolis: ignoring setting 'graphics.fog': must be on or off\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream diagnostics;
    // A refused value must leave its part at the default: a scale of 0.3 lies below 0.5, so the
    // row expects the default quality, the High preset and one line of text.
    const iron::GraphicsSettings settings(c.settings, diagnostics);
    EXPECT_EQ(settings.preset(), c.preset);
    EXPECT_EQ(settings.quality(), c.quality);
    EXPECT_EQ(diagnostics.str(), c.diagnostics);
  }
}

TEST(GraphicsSettings, EveryChangeIsSavedAndReadsBackTheSame) {
  std::ostringstream diagnostics;
  iron::SettingEntries saved;
  int saves = 0;
  // Each call replaces the earlier copy, so the last set of entries has to be enough on its own to
  // rebuild the settings.
  iron::GraphicsSettings settings({}, diagnostics, [&](const iron::SettingEntries& e) {
    saved = e;
    ++saves;
  });
  settings.set_preset(QualityPreset::kLow);
  EXPECT_EQ(settings.quality(), iron::preset_quality(QualityPreset::kLow));
  GraphicsQuality q = settings.quality();
  q.fog = false;
  // Low with its fog turned off equals no preset.
  settings.set_quality(q);
  EXPECT_EQ(settings.preset(), QualityPreset::kCustom) << "a part changed away from the preset";
  // One save for each of the two changes; building the settings from no entries saved nothing.
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(settings.revision(), 2u);
  // Reads into the same stream, so the empty text expected below also shows that every saved value
  // is one the parser accepts.
  const iron::GraphicsSettings read_back(saved, diagnostics);
  EXPECT_EQ(read_back.preset(), QualityPreset::kCustom);
  EXPECT_EQ(read_back.quality(), q);
  EXPECT_EQ(diagnostics.str(), "");
  // Auto keeps being Auto when its ceiling changes.
  settings.set_preset(QualityPreset::kAuto);
  // The same kind of change turned Low into Custom above; under Auto it only moves the ceiling.
  settings.set_quality(with_scale(QualityPreset::kHigh, 0.75f));
  EXPECT_EQ(settings.preset(), QualityPreset::kAuto);
}

}  // namespace
