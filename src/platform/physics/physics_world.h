// Rigid bodies, colliders and trigger volumes of the scene, simulated by the physics backend.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/math.h"

namespace iron {

class Collider;
class RigidBody;

struct RayHit {
  Collider* collider;
  Vec3 point;
  Vec3 normal;
  float distance;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  /// One fixed step of `seconds`: pushes moved objects into the simulation, applies the forces
  /// gathered since the last step, simulates, writes dynamic bodies back to their objects, then
  /// dispatches trigger enter / stay / exit to the components of both objects.
  void step(float seconds);

  /// The nearest enabled, non-trigger collider hit by a ray, ignoring `ignore` (may be null).
  /// Colliders enabled or moved since the last step are brought in first. `direction` needs no
  /// unit length; a zero direction or a non-positive distance hits nothing.
  std::optional<RayHit> raycast(Vec3 from, Vec3 direction, float max_distance, const Collider* ignore = nullptr);
  /// The same for a sphere of `radius` swept from `from`: the first collider it would touch, the
  /// point of touch, the surface's normal there and how far the sphere got. Finds what a round
  /// body rests on off its centre line, where a ray would pass by.
  std::optional<RayHit> sphere_cast(Vec3 from, float radius, Vec3 direction, float max_distance,
                                    const Collider* ignore = nullptr);

  /// Brings in at once what joined, moved or switched since the last step. After a scene load this
  /// puts the new scene's colliders in, so that the first step of play costs no more than another.
  void catch_up();

  /// While set, each step adds to `*seconds` the time the backend's own step took inside it (on
  /// the wall clock, which costs next to nothing to read, unlike a thread's CPU clock): the bare
  /// physics step of exactly the world the game steps, with nothing of ours around it, for the
  /// benchmarks. A second step run beside the game's would not be that: it would advance the
  /// bodies twice and reshuffle the backend's broadphase for the next frame.
  void time_backend_steps(double* seconds) { backend_seconds_ = seconds; }
  /// Pairs of colliders whose bounding boxes overlap, as the backend's broadphase last found them.
  std::size_t overlapping_pairs() const;

  // Used by the physics components.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  double* backend_seconds_ = nullptr;
};

}  // namespace iron
