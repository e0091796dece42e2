// The synthesised clips: every clip the shipped scenes name has a recipe, and each sounds right.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/audio/clip_synth.h"

namespace {

void collect_clips(const nlohmann::json& j, std::set<std::string>& clips) {
  if (j.is_object()) {
    if (auto it = j.find("clip"); it != j.end() && it->is_string()) clips.insert(it->get<std::string>());
    for (const auto& [key, value] : j.items()) collect_clips(value, clips);
  } else if (j.is_array()) {
    for (const auto& value : j) collect_clips(value, clips);
  }
}

int loudest(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (auto s : samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

TEST(AudioClips, EveryClipTheScenesNameHasItsOwnRecipe) {
  std::set<std::string> used;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(IRONPOLIS_ASSET_DIR) / "scenes"))
    if (entry.path().extension() == ".json") collect_clips(nlohmann::json::parse(std::ifstream(entry.path())), used);
  ASSERT_FALSE(used.empty());
  const auto names = iron::clip_names();
  for (const auto& clip : used)
    EXPECT_NE(std::find(names.begin(), names.end(), clip), names.end()) << clip << " would play the default blip";
}

TEST(AudioClips, ClipsAreAudibleBelowFullScaleAndTheMusicLoopsWithoutASeam) {
  constexpr int kRate = 22050;
  for (const auto& name : iron::clip_names()) {
    const auto samples = iron::synth_clip(name, kRate);
    ASSERT_GT(samples.size(), std::size_t(kRate / 100)) << name;
    const int peak = loudest(samples);
    EXPECT_GT(peak, 3000) << name;
    EXPECT_LT(peak, 30000) << name << ": two clips at once must not clip";
    if (name.starts_with("music_")) {
      // Wrapping from the end to the start must not jump (a click every loop).
      EXPECT_LT(std::abs(samples.front()), 200) << name;
      EXPECT_LT(std::abs(samples.back()), 200) << name;
    }
  }
}

TEST(AudioClips, AnUnknownNameGivesTheDefaultBlipAndKnownNamesDiffer) {
  const auto blip = iron::synth_clip("no_such_clip", 22050);
  EXPECT_EQ(iron::synth_clip("", 22050), blip);
  EXPECT_GT(loudest(blip), 3000);
  EXPECT_NE(iron::synth_clip("win", 22050), iron::synth_clip("fail", 22050));
  EXPECT_NE(iron::synth_clip("win", 22050), blip);
}

}  // namespace
