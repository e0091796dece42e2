// The Auto preset's controller on synthetic frame times: it settles under the budget, it does not
// pump between two steps, and it gives the quality back when there is room again.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/render/auto_quality.h"

namespace {

constexpr double kBudget = 1000.0 / 60;

/// Feeds `seconds` of 60 Hz frames whose mean time at each step is `cost[step]`, with ±4 % of
/// noise; returns the step after every second.
struct Played {
  iron::AutoQuality controller{kBudget, iron::GraphicsQuality{}};
  std::mt19937 random{7};
  int changes = 0;
  std::vector<int> steps;  // at the end of each second
  void play(const std::vector<double>& cost, int seconds) {
    std::uniform_real_distribution<double> noise(0.96, 1.04);
    for (int s = 0; s < seconds; ++s) {
      for (int f = 0; f < 60; ++f) changes += controller.add_frame(cost[std::size_t(controller.step())] * noise(random));
      steps.push_back(controller.step());
    }
  }
  int changes_from(int second) const {
    int n = 0;
    for (std::size_t i = std::size_t(second) + 1; i < steps.size(); ++i) n += steps[i] != steps[i - 1];
    return n;
  }
};

TEST(AutoQuality, StepsDownScaleFirstThenShadowsFromTheCeiling) {
  iron::AutoQuality controller(kBudget, iron::GraphicsQuality{});
  std::vector<std::pair<float, iron::ShadowTier>> seen;
  for (int i = 0; i < 60 * 20; ++i) {
    controller.add_frame(40);
    const auto q = controller.quality();
    if (seen.empty() || seen.back() != std::pair(q.render_scale, q.shadows)) seen.emplace_back(q.render_scale, q.shadows);
  }
  using T = iron::ShadowTier;
  const std::vector<std::pair<float, T>> expected = {{1.0f, T::kAll},   {0.875f, T::kAll}, {0.75f, T::kAll},
                                                     {0.625f, T::kAll}, {0.5f, T::kAll},   {0.5f, T::kMoving},
                                                     {0.5f, T::kOff}};
  EXPECT_EQ(seen, expected);
  // A ceiling below High has fewer steps, and never spends more than it allows.
  iron::GraphicsQuality low = iron::preset_quality(iron::QualityPreset::kLow);
  iron::AutoQuality lowered(kBudget, low);
  EXPECT_EQ(lowered.steps(), 2);
  for (int i = 0; i < 60 * 5; ++i) lowered.add_frame(1);
  EXPECT_EQ(lowered.quality(), low);
}

TEST(AutoQuality, SettlesOnTheFirstStepThatHoldsTheBudget) {
  Played run;
  // 1.0 and 0.875 miss the budget; 0.75 holds it without room for more.
  run.play({21, 17.7, 14.9, 12.8, 11, 9, 8}, 120);
  EXPECT_EQ(run.steps.back(), 2);
  EXPECT_EQ(run.changes_from(5), 0) << "once settled it stays";
  EXPECT_EQ(run.controller.quality().render_scale, 0.75f);
}

TEST(AutoQuality, AStepUpThatFailsIsTriedLessAndLessOften) {
  Played run;
  // 0.625 misses the budget and 0.5 leaves room, so a plain controller would go up and down for ever.
  run.play({24, 21, 18.5, 17.5, 11, 9, 8}, 300);
  int over = 0;
  for (int step : run.steps) over += step < 4;
  EXPECT_LT(over, 300 / 20) << "seconds spent on a step over the budget";
  EXPECT_LE(run.changes_from(150), 2) << "in the last 150 s";
  EXPECT_EQ(run.steps.back(), 4);
}

TEST(AutoQuality, GivesTheQualityBackWhenTheLoadGoes) {
  Played run;
  run.play({40, 40, 40, 40, 40, 40, 40}, 20);
  EXPECT_EQ(run.steps.back(), 6);
  run.play({8, 8, 8, 8, 8, 8, 8}, 60);
  EXPECT_EQ(run.steps.back(), 0);
  EXPECT_EQ(run.controller.quality(), iron::GraphicsQuality{});
}

TEST(AutoQuality, PercentilesAreNearestRank) {
  std::vector<double> values;
  for (int i = 100; i >= 1; --i) values.push_back(i);
  EXPECT_EQ(iron::percentile(values, 0.95), 95);
  EXPECT_EQ(iron::percentile(values, 0.99), 99);
  EXPECT_EQ(iron::percentile({3}, 0.5), 3);
  EXPECT_EQ(iron::percentile({}, 0.95), 0);
}

}  // namespace
