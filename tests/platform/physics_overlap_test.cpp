// The exact overlap test behind trigger reports, shape against shape. Each pair is tried both
// ways round, since the test orders its arguments itself.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/overlap.h"

namespace {

using iron::PlacedShape;
using iron::ShapeKind;
using iron::Vec3;

PlacedShape sphere(Vec3 at, float r) { return {{ShapeKind::kSphere, Vec3(r)}, at, iron::kIdentityRotation}; }
PlacedShape box(Vec3 at, Vec3 half, Vec3 euler = Vec3(0)) {
  return {{ShapeKind::kBox, half}, at, iron::quat_from_euler_degrees(euler)};
}
PlacedShape capsule(Vec3 at, float r, float height, Vec3 euler = Vec3(0)) {
  return {{ShapeKind::kCapsule, {r, height, r}}, at, iron::quat_from_euler_degrees(euler)};
}

TEST(ShapeOverlap, DecidesWhereBoundingBoxesWouldAllMeet) {
  struct Case {
    const char* what;
    PlacedShape a, b;
    bool overlap;
  };
  const Case cases[] = {
      {"spheres apart", sphere({0, 0, 0}, 1), sphere({2.1f, 0, 0}, 1), false},
      {"spheres overlapping", sphere({0, 0, 0}, 1), sphere({1.9f, 0, 0}, 1), true},
      {"spheres just touching", sphere({0, 0, 0}, 1), sphere({2, 0, 0}, 1), false},
      {"sphere by a box corner", sphere({1.4f, 1.4f, 0}, 0.5f), box({0, 0, 0}, Vec3(1)), false},
      {"sphere into a box face", sphere({1.4f, 0, 0}, 0.5f), box({0, 0, 0}, Vec3(1)), true},
      {"sphere inside a box", sphere({0.2f, 0, 0}, 0.1f), box({0, 0, 0}, Vec3(1)), true},
      {"sphere by a turned box's corner", sphere({1.6f, 0, 0}, 0.3f), box({0, 0, 0}, Vec3(1), {0, 45, 0}), true},
      {"sphere beside a turned box's face", sphere({1.2f, 1.2f, 0}, 0.3f), box({0, 0, 0}, Vec3(1), {0, 0, 45}), false},
      {"sphere above a capsule's cap", sphere({0, 2.6f, 0}, 0.5f), capsule({0, 0, 0}, 0.5f, 4), false},
      {"sphere into a capsule's cap", sphere({0, 2.4f, 0}, 0.5f), capsule({0, 0, 0}, 0.5f, 4), true},
      {"sphere at a capsule's side", sphere({0.9f, 1.4f, 0}, 0.5f), capsule({0, 0, 0}, 0.5f, 4), true},
      {"sphere by a lying capsule", sphere({0, 1.2f, 0}, 0.5f), capsule({0, 0, 0}, 0.5f, 4, {0, 0, 90}), false},
      {"sphere at a lying capsule's end", sphere({2.2f, 0, 0}, 0.5f), capsule({0, 0, 0}, 0.5f, 4, {0, 0, 90}), true},
      {"parallel capsules apart", capsule({0, 0, 0}, 0.5f, 3), capsule({1.1f, 0.5f, 0}, 0.5f, 3), false},
      {"parallel capsules overlapping", capsule({0, 0, 0}, 0.5f, 3), capsule({0.9f, 0.5f, 0}, 0.5f, 3), true},
      {"crossed capsules", capsule({0, 0, 0}, 0.3f, 4), capsule({0, 0, 0.5f}, 0.3f, 4, {90, 0, 0}), true},
      {"crossed capsules apart", capsule({0, 0, 0}, 0.3f, 4), capsule({0.7f, 0, 0}, 0.3f, 4, {90, 0, 0}), false},
      {"capsule down onto a box", capsule({0, 2.4f, 0}, 0.5f, 3), box({0, 0, 0}, Vec3(1)), true},
      {"capsule above a box", capsule({0, 2.6f, 0}, 0.5f, 3), box({0, 0, 0}, Vec3(1)), false},
      // Only the segment's middle comes near: neither end is within reach of the box.
      {"lying capsule past a box's edge", capsule({0, 1.4f, 1.4f}, 0.5f, 8, {0, 0, 90}), box({0, 0, 0}, Vec3(1)),
       false},
      {"lying capsule over a box's edge", capsule({0, 1.3f, 1.3f}, 0.5f, 8, {0, 0, 90}), box({0, 0, 0}, Vec3(1)),
       true},
      {"capsule through a box", capsule({0, 0, 0}, 0.1f, 10, {90, 0, 0}), box({0, 0, 0}, Vec3(1)), true},
      {"boxes apart", box({0, 0, 0}, Vec3(1)), box({2.1f, 0, 0}, Vec3(1)), false},
      {"boxes overlapping", box({0, 0, 0}, Vec3(1)), box({1.9f, 0.5f, 0}, Vec3(1)), true},
      {"box inside a box", box({0, 0, 0}, Vec3(3)), box({0.5f, 0, 0}, Vec3(0.5f)), true},
      // Their bounding boxes overlap, but a face of the turned one separates them.
      {"turned box beside a box", box({0, 0, 0}, Vec3(1)), box({2.3f, 2.3f, 0}, Vec3(1), {0, 0, 45}), false},
      {"turned box into a box's corner", box({0, 0, 0}, Vec3(1)), box({2.3f, 0, 0}, Vec3(1), {0, 0, 45}), true},
      // A ridge along z under a ridge along x: only the cross product of the two edges (up) can
      // separate them; no face of either is level.
      {"edge past edge", box({0, 0, 0}, Vec3(1), {0, 0, 45}), box({0, 2.93f, 0}, Vec3(1), {45, 0, 0}), false},
      {"edge into edge", box({0, 0, 0}, Vec3(1), {0, 0, 45}), box({0, 2.73f, 0}, Vec3(1), {45, 0, 0}), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(iron::shapes_overlap(c.a, c.b), c.overlap) << c.what;
    EXPECT_EQ(iron::shapes_overlap(c.b, c.a), c.overlap) << c.what << ", the other way round";
  }
}

}  // namespace
