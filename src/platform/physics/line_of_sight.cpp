#include "platform/physics/line_of_sight.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene_object.h"

namespace iron {

namespace {
constexpr float kSurface = 0.05f;  // metres
// Enough looks past moving bodies (the hero right in front of the camera, a car) to reach a wall.
constexpr int kMaxLooksPast = 8;

bool inside(const SceneObject& o, const SceneObject* ancestor) {
  for (const SceneObject* p = &o; p && ancestor; p = p->parent())
    if (p == ancestor) return true;
  return false;
}
}  // namespace

const SceneObject* static_in_way(PhysicsWorld& physics, Vec3 from, Vec3 to, const SceneObject* own) {
  const Vec3 way = to - from;
  const float distance = glm::length(way);
  float travelled = 0;
  for (int look = 0; look < kMaxLooksPast && travelled < distance - kSurface; ++look) {
    const auto hit = physics.raycast(from + way * (travelled / distance), way, distance - kSurface - travelled);
    if (!hit) return nullptr;
    const SceneObject& in_way = hit->collider->object();
    if (!inside(in_way, own) && !in_way.get<RigidBody>()) return &in_way;
    travelled += hit->distance + kSurface;
  }
  return nullptr;
}

}  // namespace iron
