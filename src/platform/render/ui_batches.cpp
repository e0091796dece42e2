#include "platform/render/ui_batches.h"

#include <algorithm>

namespace iron {

bool UiBatches::Batch::overlaps(const UiQuad& q) const {
  return bounds.overlaps(q) && std::any_of(quads.begin(), quads.end(), [&](const UiQuad& b) { return b.overlaps(q); });
}

void UiBatches::add(Key key, const UiQuad& quad) {
  for (auto it = batches_.rbegin(); it != batches_.rend(); ++it) {
    if (it->key == key) {
      it->quads.push_back(quad);
      UiQuad& b = it->bounds;
      b.x0 = std::min(b.x0, quad.x0), b.y0 = std::min(b.y0, quad.y0);
      b.x1 = std::max(b.x1, quad.x1), b.y1 = std::max(b.y1, quad.y1);
      return;
    }
    // The quad must be drawn after this batch: it can join none before it.
    if (it->overlaps(quad)) break;
  }
  batches_.push_back({key, {quad}, quad});
}

}  // namespace iron
