// Which parts of the sun's shadow map need drawing again: the map is cut into square tiles, and a
// tile is redrawn only when a caster over it appeared, moved, changed or went. Everything else
// keeps the depths drawn into it before, so a frame in which little moves draws little.
// Graphics-free; internal to the renderer.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <optional>
#include <unordered_map>
#include <vector>

namespace iron {

class ShadowTiles {
 public:
  static constexpr int kTilesPerSide = 32;

  /// Tiles from (x0, y0) to (x1, y1), both included.
  struct Box {
    int x0, y0, x1, y1;
    bool operator==(const Box&) const = default;
    bool overlaps(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
    int area() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
    Box around(const Box& o) const {
      return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
  };

  /// What decides a caster's depths in the map: the model matrix and the mesh it is drawn with.
  struct Cast {
    std::array<float, 16> model;
    int mesh;
    bool operator==(const Cast&) const = default;
  };

  /// A map of `map_size` texels a side.
  explicit ShadowTiles(int map_size);

  int tile_texels() const { return tile_; }

  /// The tiles under a caster whose centre falls on texel (x, y) of the map and whose radius is
  /// `radius` texels, with a texel to spare for the map's filter; none if it misses the map.
  std::optional<Box> box_under(float x, float y, float radius) const;

  /// Starts a frame. With `whole`, the map is drawn afresh: every tile is due and what was drawn
  /// before is forgotten.
  void begin(bool whole);
  /// A caster the map holds this frame, known by `id` (stable while it exists).
  void note(const void* id, const Cast& cast, Box box);
  /// Ends noting: casters not noted this frame are gone, and the tiles they covered are due.
  void finish_noting();

  /// The due tiles as few rectangles that do not overlap. Rectangles close enough that one around
  /// them takes at most `spare_tiles` tiles more are one: each stretch drawn costs more than a few
  /// tiles redrawn (which come out as they were).
  std::vector<Box> due_rectangles(int spare_tiles = 0) const;

 private:
  struct Drawn {
    Cast cast;
    Box box;
    bool noted;
  };
  void mark(Box box);
  bool due(int x, int y) const { return due_[std::size_t(y * kTilesPerSide + x)]; }

  int map_size_, tile_;
  std::bitset<kTilesPerSide * kTilesPerSide> due_;
  std::unordered_map<const void*, Drawn> drawn_;
};

}  // namespace iron
