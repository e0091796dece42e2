/*
 * Checks the batching of UI quads from two sides: random quads must be painted over each cell in
 * the order they were added, and hand-written cases pin down exactly which batches come out. Quads
 * lie on whole cells, so overlap can be worked out without rounding. A quad's id travels in its
 * red channel, from cells() through UiBatches to stack(), which reads it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/render/ui_batches.h"

namespace {

using iron::UiBatches;
using iron::UiQuad;

/// A quad on a grid of whole cells, its colour's red channel naming it.
UiQuad cells(int x0, int y0, int x1, int y1, int id) {
  return {float(x0), float(y0), float(x1), float(y1), 0, 0, 1, 1, glm::vec4(float(id), 0, 0, 1)};
}

constexpr int kGrid = 12;
/// For every cell of the grid, the quads covering it in the order they are drawn: what decides
/// its colour once they blend one over another.
using Stacks = std::vector<std::vector<int>>;

// The upper bounds are left out, so two quads that share an edge share no cell. The index is not
// checked: quads passed in must lie within 0 … kGrid on both axes.
void stack(Stacks& s, const UiQuad& q) {
  for (int y = int(q.y0); y < int(q.y1); ++y)
    for (int x = int(q.x0); x < int(q.x1); ++x) s[y * kGrid + x].push_back(int(q.colour.x));
}

Stacks drawn(const UiBatches& b) {
  Stacks s(kGrid * kGrid);
  for (const auto& batch : b.batches())
    for (const UiQuad& q : batch.quads) stack(s, q);
  return s;
}

TEST(UiBatches, EveryPixelSeesItsQuadsInTheOrderTheyWereAddedWhateverTheyAreFilledWith) {
  // The fixed seed gives the same quads on every run, so the round number in a failure leads back
  // to the same case.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    UiBatches batches;
    Stacks expected(kGrid * kGrid);
    const int count = 2 + int(random() % 30);
    for (int id = 0; id < count; ++id) {
      const int x0 = int(random() % kGrid), y0 = int(random() % kGrid);
      // Sides are 1 to 5 cells long, cut off at the grid's edge: x0 = 10 with a side of 5 would
      // reach 15 and ends at 12.
      const UiQuad q = cells(x0, y0, std::min(kGrid, x0 + 1 + int(random() % 5)),
                             std::min(kGrid, y0 + 1 + int(random() % 5)), id);
      stack(expected, q);
      // With just three fills, quads of the same fill often have one of another fill between them,
      // which is where joining batches could break the order.
      batches.add({int(random() % 3), 0}, q);
    }
    ASSERT_EQ(drawn(batches), expected) << "round " << round;
  }
}

TEST(UiBatches, QuadsThatDoNotOverlapShareOneDrawPerFill) {
  using Key = UiBatches::Key;
  const Key flat{0, 0}, words{1, 9}, picture_a{2, 4}, picture_b{2, 5};
  struct Case {
    const char* what;
    std::vector<std::pair<Key, UiQuad>> quads;  // in drawing order
    std::vector<Key> batches;
  } cases[] = {
      {"ten labelled buttons side by side: their faces, then their words",
       [&] {
         // Face i spans 10i … 10i + 8 and its words lie inside it: for i = 3, 30 … 38 and 32 … 36.
         // No face touches another button's words, so twenty quads fit in two batches.
         std::vector<std::pair<Key, UiQuad>> q;
         for (int i = 0; i < 10; ++i) {
           q.push_back({flat, cells(i * 10, 0, i * 10 + 8, 8, 2 * i)});
           q.push_back({words, cells(i * 10 + 2, 2, i * 10 + 6, 6, 2 * i + 1)});
         }
         return q;
       }(),
       {flat, words}},
      {"a panel over words stays over them, though an earlier panel elsewhere has its fill",
       {{flat, cells(20, 0, 30, 10, 0)}, {words, cells(0, 0, 10, 10, 1)}, {flat, cells(0, 0, 10, 10, 2)}},
       {flat, words, flat}},
      {"a mark over a face joins it past words that lie elsewhere",
       {{flat, cells(0, 0, 10, 10, 0)}, {words, cells(20, 0, 30, 10, 1)}, {flat, cells(0, 0, 10, 2, 2)}},
       {flat, words}},
      {"quads that only touch along an edge do not overlap",
       {{flat, cells(0, 0, 10, 10, 0)}, {words, cells(10, 0, 20, 10, 1)}, {flat, cells(20, 0, 30, 10, 2)}},
       {flat, words}},
      {"pictures from two textures are drawn apart",
       {{picture_a, cells(0, 0, 4, 4, 0)}, {picture_b, cells(10, 0, 14, 4, 1)}, {picture_a, cells(20, 0, 24, 4, 2)}},
       {picture_a, picture_b}},
  };
  for (const auto& c : cases) {
    UiBatches batches;
    for (const auto& [key, q] : c.quads) batches.add(key, q);
    std::vector<Key> keys;
    // Comparing the whole list of keys checks the number of batches and their order at once.
    for (const auto& b : batches.batches()) keys.push_back(b.key);
    EXPECT_EQ(keys, c.batches) << c.what;
  }
}

}  // namespace
