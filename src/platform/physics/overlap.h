// Whether two collider shapes placed in the world overlap: the exact test behind trigger reports.
// The backend's broadphase only says which bounding boxes meet; this decides, once per pair.
#pragma once

#include "platform/math.h"
#include "platform/physics/collider.h"

namespace iron {

struct PlacedShape {
  ScaledShape shape;  // box half extents; sphere radius in x; capsule radius in x, total height in y
  Vec3 centre;
  Quat rotation;  // a capsule stands along its rotated y axis
};

/// True when the shapes share inner points; shapes that only touch don't overlap.
bool shapes_overlap(const PlacedShape& a, const PlacedShape& b);

}  // namespace iron
