// The run's random picks: the same numbers from the same seed on every standard library.
#include "platform/random_pick.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(RandomBelow, ASeedGivesTheSamePicksEverywhere) {
  // Pinned: a build whose picks differ plays another game (patrol routes) from the same seed.
  std::mt19937 generator(1);
  std::vector<std::uint32_t> picks;
  for (int i = 0; i < 8; ++i) picks.push_back(iron::random_below(generator, 10));
  EXPECT_EQ(picks, (std::vector<std::uint32_t>{4, 9, 7, 9, 0, 1, 3, 9}));
}

TEST(RandomBelow, PicksAndDrawsAsTheNativeLibrarysDistribution) {
  // The native build's games (and their recorded results) were played with libstdc++'s picks.
  for (std::uint32_t n : {1u, 2u, 3u, 7u, 10u, 1000u, (1u << 31) + 1, 0xffffffffu}) {
    for (std::uint32_t seed : {1u, 2u, 99u}) {
      SCOPED_TRACE(testing::Message() << "n=" << n << " seed=" << seed);
      std::mt19937 ours(seed), theirs(seed);
      std::uniform_int_distribution<std::uint32_t> pick(0, n - 1);
      for (int i = 0; i < 200; ++i) ASSERT_EQ(iron::random_below(ours, n), pick(theirs));
      EXPECT_EQ(ours, theirs) << "as many draws taken";
    }
  }
}

TEST(RandomBelow, StaysInRangeAndReachesEveryNumber) {
  std::mt19937 generator(7);
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 300; ++i) {
    const auto pick = iron::random_below(generator, 3);
    ASSERT_LT(pick, 3u);
    seen.insert(pick);
  }
  EXPECT_EQ(seen.size(), 3u);
  const std::mt19937 before = generator;
  EXPECT_EQ(iron::random_below(generator, 0), 0u);
  EXPECT_EQ(generator, before) << "nothing to pick from takes no draw";
}

}  // namespace
