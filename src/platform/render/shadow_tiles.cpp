#include "platform/render/shadow_tiles.h"

#include <algorithm>
#include <cmath>

namespace iron {

ShadowTiles::ShadowTiles(int map_size)
    : map_size_(map_size), tile_(std::max(1, (map_size + kTilesPerSide - 1) / kTilesPerSide)) {}

std::optional<ShadowTiles::Box> ShadowTiles::box_under(float x, float y, float radius) const {
  const float reach = radius + 1;
  if (x + reach < 0 || y + reach < 0 || x - reach >= float(map_size_) || y - reach >= float(map_size_))
    return std::nullopt;
  const auto tile = [&](float texel) { return std::clamp(int(std::floor(texel / float(tile_))), 0, kTilesPerSide - 1); };
  return Box{tile(x - reach), tile(y - reach), tile(x + reach), tile(y + reach)};
}

void ShadowTiles::begin(bool whole) {
  due_.reset();
  if (whole) {
    due_.set();
    drawn_.clear();
  }
  for (auto& [id, d] : drawn_) d.noted = false;
}

void ShadowTiles::note(const void* id, const Cast& cast, Box box) {
  auto [at, added] = drawn_.try_emplace(id, Drawn{cast, box, true});
  Drawn& d = at->second;
  if (added) {
    mark(box);
    return;
  }
  d.noted = true;
  if (d.cast == cast && d.box == box) return;
  mark(d.box);
  mark(box);
  d.cast = cast;
  d.box = box;
}

void ShadowTiles::finish_noting() {
  std::erase_if(drawn_, [&](const auto& entry) {
    if (entry.second.noted) return false;
    mark(entry.second.box);
    return true;
  });
}

void ShadowTiles::mark(Box box) {
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x) due_.set(std::size_t(y * kTilesPerSide + x));
}

namespace {

/// Joins rectangles that do not overlap into one around them while that takes at most `spare`
/// tiles besides theirs. A joined rectangle swallows every other it then overlaps, so the result
/// never overlaps either.
void join_close(std::vector<ShadowTiles::Box>& rects, int spare) {
  using Box = ShadowTiles::Box;
  std::vector<int> tiles;  // due tiles in each rectangle
  for (const Box& r : rects) tiles.push_back(r.area());
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t a = 0; a < rects.size() && !joined; ++a)
      for (std::size_t b = a + 1; b < rects.size() && !joined; ++b) {
        Box around = rects[a].around(rects[b]);
        // Judged by the pair alone first (a third lying in the gap is not looked for), so that
        // finding no pair to join stays cheap.
        if (around.area() - tiles[a] - tiles[b] > spare) continue;
        std::vector<std::size_t> inside = {a, b};
        for (bool grew = true; grew;) {
          grew = false;
          for (std::size_t c = 0; c < rects.size(); ++c)
            if (std::find(inside.begin(), inside.end(), c) == inside.end() && rects[c].overlaps(around)) {
              around = around.around(rects[c]);
              inside.push_back(c);
              grew = true;
            }
        }
        int due = 0;
        for (std::size_t i : inside) due += tiles[i];
        if (around.area() - due > spare) continue;
        std::sort(inside.rbegin(), inside.rend());
        for (std::size_t i : inside) {
          rects.erase(rects.begin() + std::ptrdiff_t(i));
          tiles.erase(tiles.begin() + std::ptrdiff_t(i));
        }
        rects.push_back(around);
        tiles.push_back(due);
        joined = true;
      }
  }
}

}  // namespace

std::vector<ShadowTiles::Box> ShadowTiles::due_rectangles(int spare_tiles) const {
  // Runs of due tiles along each row; a run exactly under one of the row below grows that one.
  std::vector<Box> done, open;
  for (int y = 0; y < kTilesPerSide; ++y) {
    std::vector<Box> next;
    for (int x = 0; x < kTilesPerSide;) {
      if (!due(x, y)) {
        ++x;
        continue;
      }
      const int x0 = x;
      while (x < kTilesPerSide && due(x, y)) ++x;
      Box run{x0, y, x - 1, y};
      const auto below = std::find_if(open.begin(), open.end(), [&](const Box& b) { return b.x0 == run.x0 && b.x1 == run.x1; });
      if (below != open.end()) {
        run.y0 = below->y0;
        open.erase(below);
      }
      next.push_back(run);
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  if (spare_tiles > 0) join_close(done, spare_tiles);
  return done;
}

}  // namespace iron
