/*
 * Checks which tiles of a shadow map become due for redrawing as casters appear, move, turn or
 * vanish, and how the due tiles are gathered into rectangles. A frame runs in a fixed order:
 * `begin`, a `note` for each caster, `finish_noting`, then `due_rectangles`. Expected boxes and
 * returned rectangles are both spread onto a flat grid of tiles, so the tests need not know how an
 * area was divided.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/render/shadow_tiles.h"

namespace {

using iron::ShadowTiles;
using Box = ShadowTiles::Box;
constexpr int kSide = ShadowTiles::kTilesPerSide;

// Casts made with different x differ in one matrix element, which is enough to count as a change.
ShadowTiles::Cast at(float x) {
  ShadowTiles::Cast c{{}, 0};
  c.model[12] = x;
  return c;
}

/// How many of the rectangles cover each tile.
std::vector<int> coverage(const std::vector<Box>& rects) {
  std::vector<int> n(kSide * kSide);
  for (const Box& r : rects)
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x) ++n[std::size_t(y * kSide + x)];
  return n;
}

// Marks covered tiles with 1 however many boxes overlap there. When `coverage` equals this grid,
// no due tile is missing, none is drawn twice and no other is touched.
std::vector<int> tiles_of(const std::vector<Box>& boxes) {
  std::vector<int> n(kSide * kSide);
  for (const Box& b : boxes)
    for (int y = b.y0; y <= b.y1; ++y)
      for (int x = b.x0; x <= b.x1; ++x) n[std::size_t(y * kSide + x)] = 1;
  return n;
}

TEST(ShadowTiles, ACasterMakesDueTheTilesItLeftAndEntersAndNothingElse) {
  // The address of this variable identifies the caster, so both frames have to pass the same one.
  const int id = 0;
  const Box first{2, 2, 3, 3}, moved{5, 2, 6, 3};
  struct Case {
    const char* what;
    bool noted;  // in the second frame
    ShadowTiles::Cast cast;
    Box box;
    std::vector<Box> due;
  };
  const Case cases[] = {
      {"still", true, at(0), first, {}},
      {"turned in place", true, at(1), first, {first}},
      {"moved", true, at(1), moved, {first, moved}},
      {"gone", false, at(0), first, {first}},
  };
  for (const Case& c : cases) {
    ShadowTiles tiles(1024);
    tiles.begin(true);
    tiles.note(&id, at(0), first);
    tiles.finish_noting();
    EXPECT_EQ(coverage(tiles.due_rectangles()), std::vector<int>(kSide * kSide, 1)) << "a whole map is all due";
    tiles.begin(false);
    // Leaving the caster out is how it disappears; the cast and box of that case are not used.
    if (c.noted) tiles.note(&id, c.cast, c.box);
    tiles.finish_noting();
    EXPECT_EQ(coverage(tiles.due_rectangles()), tiles_of(c.due)) << c.what;
  }
}

TEST(ShadowTiles, DueRectanglesCoverEachDueTileOnce) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> corner(0, kSide - 1), size(0, 5);
  for (int round = 0; round < 50; ++round) {
    ShadowTiles tiles(1024);
    tiles.begin(false);
    std::vector<Box> boxes;
    // Sized before any address is taken, so each caster keeps a distinct and stable identity.
    std::vector<int> ids(8);
    for (int& id : ids) {
      const int x = corner(random), y = corner(random);
      boxes.push_back({x, y, std::min(x + size(random), kSide - 1), std::min(y + size(random), kSide - 1)});
      tiles.note(&id, at(0), boxes.back());
    }
    tiles.finish_noting();
    EXPECT_EQ(coverage(tiles.due_rectangles()), tiles_of(boxes)) << "round " << round;
  }
}

/// The due rectangles of a frame in which the casters in `boxes` appeared.
std::vector<Box> due_after(const std::vector<Box>& boxes, int spare_tiles) {
  ShadowTiles tiles(1024);
  tiles.begin(false);
  std::vector<int> ids(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) tiles.note(&ids[i], at(0), boxes[i]);
  tiles.finish_noting();
  return tiles.due_rectangles(spare_tiles);
}

TEST(ShadowTiles, RectanglesCloseEnoughAreJoinedIntoOneAroundThem) {
  struct Case {
    const char* what;
    std::vector<Box> due;
    int spare;
    std::vector<Box> drawn;
  };
  // The spare count is the number of tiles in the joined rectangle that are not due. The diagonal
  // pair has 8 due tiles in a 4 by 4 square, so 8 are spare. The L has 4 + 3 due tiles in the same
  // square, so it needs 9.
  const Case cases[] = {
      {"a tile apart, nothing to spare", {{2, 2, 2, 2}, {4, 2, 4, 2}}, 0, {{2, 2, 2, 2}, {4, 2, 4, 2}}},
      {"a tile apart, one to spare", {{2, 2, 2, 2}, {4, 2, 4, 2}}, 1, {{2, 2, 4, 2}}},
      {"diagonal neighbours", {{2, 2, 3, 3}, {4, 4, 5, 5}}, 8, {{2, 2, 5, 5}}},
      {"too far apart", {{2, 2, 3, 3}, {20, 20, 21, 21}}, 8, {{2, 2, 3, 3}, {20, 20, 21, 21}}},
      {"an L joined takes the nine tiles in its corner", {{2, 2, 2, 5}, {3, 5, 5, 5}}, 9, {{2, 2, 5, 5}}},
  };
  for (const Case& c : cases) {
    auto drawn = due_after(c.due, c.spare);
    // Sorts by row, then column, since the result order is not part of the check. The factor 100
    // exceeds any column number.
    std::sort(drawn.begin(), drawn.end(), [](const Box& a, const Box& b) { return a.x0 + 100 * a.y0 < b.x0 + 100 * b.y0; });
    EXPECT_EQ(drawn, c.drawn) << c.what;
  }
}

TEST(ShadowTiles, JoinedRectanglesStillCoverEachDueTileOnceAndSpareFewOthers) {
  constexpr int kSpare = 8;
  std::mt19937 random(11);
  std::uniform_int_distribution<int> corner(0, kSide - 1), size(0, 4);
  for (int round = 0; round < 50; ++round) {
    std::vector<Box> boxes;
    for (int i = 0; i < 12; ++i) {
      const int x = corner(random), y = corner(random);
      boxes.push_back({x, y, std::min(x + size(random), kSide - 1), std::min(y + size(random), kSide - 1)});
    }
    const std::vector<Box> drawn = due_after(boxes, kSpare);
    const std::vector<int> due = tiles_of(boxes), covered = coverage(drawn);
    for (std::size_t t = 0; t < due.size(); ++t) {
      // ASSERT stops at the first bad tile instead of reporting hundreds.
      ASSERT_LE(covered[t], 1) << "round " << round << ": rectangles overlap";
      ASSERT_GE(covered[t], due[t]) << "round " << round << ": a due tile left out";
    }
    for (const Box& r : drawn) {
      int spared = 0;
      for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) spared += !due[std::size_t(y * kSide + x)];
      EXPECT_LE(spared, kSpare) << "round " << round;
    }
  }
}

TEST(ShadowTiles, BoxesKeepATexelToSpareAndStayOnTheMap) {
  const ShadowTiles tiles(1024);  // 32 texels a tile
  // The arguments are a centre and a radius in texels, widened by one texel. 100 ± 11 spans 89 to
  // 111, which is tiles 2 to 3. Below, 40 ± 8 spans 32 to 48, so a radius of 7 stays in tile 1,
  // while a radius of 8 reaches texel 31 in tile 0.
  EXPECT_EQ(tiles.box_under(100, 100, 10), (Box{2, 2, 3, 3}));
  EXPECT_EQ(tiles.box_under(40, 40, 7), (Box{1, 1, 1, 1}));
  EXPECT_EQ(tiles.box_under(40, 40, 8), (Box{0, 0, 1, 1})) << "within a texel of the next tile";
  EXPECT_EQ(tiles.box_under(-5, 1020, 10), (Box{0, 31, 0, 31})) << "over the corner";
  // Even widened, the right edge is at -20 + 11 = -9, so no tile is touched and the result is
  // empty.
  EXPECT_FALSE(tiles.box_under(-20, 500, 10)) << "off the map";
  EXPECT_FALSE(tiles.box_under(500, 1040, 10));
}

}  // namespace
