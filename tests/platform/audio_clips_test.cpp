// The synthesised clips: every clip the shipped scenes name has a recipe, and each sounds right.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/audio/clip_synth.h"

namespace {

// Walks the whole tree, because a clip can be named at any depth, in a component or in a list.
// Only a string under "clip" is taken; the set drops repeats.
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
  // Widened to int before abs, since 32768, the size of the lowest 16-bit sample, does not fit in
  // 16 bits. No samples give 0.
  for (auto s : samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

TEST(AudioClips, EveryClipTheScenesNameHasItsOwnRecipe) {
  std::set<std::string> used;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(IRONPOLIS_ASSET_DIR) / "scenes"))
    if (entry.path().extension() == ".json") collect_clips(nlohmann::json::parse(std::ifstream(entry.path())), used);
  // Without this, a folder with no scenes, or scenes naming no clips, would pass the loop below
  // without checking anything.
  ASSERT_FALSE(used.empty());
  const auto names = iron::clip_names();
  for (const auto& clip : used)
    EXPECT_NE(std::find(names.begin(), names.end(), clip), names.end()) << clip << " would play the default blip";
}

TEST(AudioClips, ClipsAreAudibleBelowFullScaleAndTheMusicLoopsWithoutASeam) {
  constexpr int kRate = 22050;
  for (const auto& name : iron::clip_names()) {
    const auto samples = iron::synth_clip(name, kRate);
    // At least 10 ms of sound: 22050 / 100 = 220 samples. It also keeps front() and back() below
    // from reading an empty clip.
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

TEST(AudioClips, HeldLoopsWrapAsSmoothlyAsTheyRun) {
  constexpr int kRate = 44100;
  for (const char* name : {"engine", "tyres"}) {
    const auto samples = iron::synth_clip(name, kRate);
    int largest_step = 0;
    // Finds the biggest jump between neighbouring samples inside the clip. The jump from the last
    // sample back to the first may be no larger, so the wrap is no harsher than the sound itself.
    for (std::size_t i = 1; i < samples.size(); ++i)
      largest_step = std::max(largest_step, std::abs(samples[i] - samples[i - 1]));
    EXPECT_LE(std::abs(samples.front() - samples.back()), largest_step) << name;
    // Held, not faded: the first and last 5 ms, either side of the wrap, are as loud as the whole,
    // with no dip at every turn.
    const auto rms = [](auto from, auto to) {
      double sum = 0;
      // Summed as double because a few loud samples squared already overflow int: 32767 squared is
      // about 1.07 billion, and int ends near 2.15 billion.
      for (auto it = from; it != to; ++it) sum += double(*it) * *it;
      return std::sqrt(sum / double(to - from));
    };
    // 44100 / 200 gives 220 samples, or 5 ms. An edge that faded in evenly from silence would have
    // an RMS of roughly 0.58 of the full level, well under the 0.8 asked for.
    const int edge = kRate / 200;
    const double whole = rms(samples.begin(), samples.end());
    EXPECT_GT(rms(samples.begin(), samples.begin() + edge), 0.8 * whole) << name << ": fades in";
    EXPECT_GT(rms(samples.end() - edge, samples.end()), 0.8 * whole) << name << ": fades out";
  }
}

TEST(AudioClips, AnUnknownNameGivesTheDefaultBlipAndKnownNamesDiffer) {
  // Whole sample vectors are compared, which works because synthesis is repeatable: the fallback
  // gives identical samples at the same rate, with no randomness between calls.
  const auto blip = iron::synth_clip("no_such_clip", 22050);
  EXPECT_EQ(iron::synth_clip("", 22050), blip);
  EXPECT_GT(loudest(blip), 3000);
  EXPECT_NE(iron::synth_clip("win", 22050), iron::synth_clip("fail", 22050));
  EXPECT_NE(iron::synth_clip("win", 22050), blip);
}

}  // namespace
