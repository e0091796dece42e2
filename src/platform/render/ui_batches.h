// The UI's quads gathered into as few draw calls as what overlaps what allows. Internal to the
// renderer; it knows nothing of the graphics library.
#pragma once

#include <vector>

#include "platform/math.h"

namespace iron {

/// A screen-aligned quad in window pixels with its texture coordinates and its colour,
/// premultiplied by its alpha.
struct UiQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
  glm::vec4 colour;
  bool overlaps(const UiQuad& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

/// Quads drawn the same way (by one program from one texture) share a batch, and batches are
/// drawn in order. A quad may join an earlier batch than the last one only when nothing drawn
/// after that batch overlaps it: so whatever overlaps is still drawn in the order it was added,
/// and the picture is the same as drawing every quad on its own, one after the other.
class UiBatches {
 public:
  struct Key {
    int fill = 0;
    unsigned texture = 0;
    bool operator==(const Key&) const = default;
  };
  struct Batch {
    Key key;
    std::vector<UiQuad> quads;
    UiQuad bounds;  // around all of its quads
    bool overlaps(const UiQuad& q) const;
  };

  void clear() { batches_.clear(); }
  /// Adds a quad over everything added before it.
  void add(Key key, const UiQuad& quad);
  const std::vector<Batch>& batches() const { return batches_; }

 private:
  std::vector<Batch> batches_;
};

}  // namespace iron
