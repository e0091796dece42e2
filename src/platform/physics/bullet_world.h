// The physics world's Bullet side: what each collider and rigid body is in the simulation.
// Private to src/platform/physics/.
#pragma once

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene_object.h"

namespace iron {

inline btVector3 to_bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion to_bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat from_bt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

/// An object's world transform as the simulation last saw it; a difference means the game moved it.
struct Placement {
  Vec3 position{0.0f};
  Quat rotation = kIdentityRotation;
  bool operator==(const Placement&) const = default;
  static Placement of(const SceneObject& o) { return {o.position(), o.rotation()}; }
  btTransform transform() const { return btTransform(to_bt(rotation), to_bt(position)); }
};

/// What a collider's Bullet shape and placement were built from.
struct ShapeKey {
  ScaledShape shape;
  Vec3 center;  // scaled offset from the object's origin
  bool trigger;
  bool operator==(const ShapeKey&) const = default;
};

struct BodySlot;

/// A joined collider. It is simulated either alone (`own`: a static collision object or a trigger
/// ghost placed at its object) or as one part of its object's body.
struct ColliderSlot {
  ColliderSlot(PhysicsWorld::Impl& w, Collider& c, std::uint64_t order) : world(&w), collider(&c), id(order) {}
  PhysicsWorld::Impl* world;
  Collider* collider;
  std::uint64_t id;  // join order: scene order for colliders loaded together
  std::unique_ptr<btCollisionShape> shape;  // its user pointer is this slot
  ShapeKey key{};
  std::unique_ptr<btCollisionObject> own;
  BodySlot* body = nullptr;
  bool simulated() const { return own || body; }
};

/// A rigid body known to the world; in the simulation while it has parts.
struct BodySlot {
  BodySlot(PhysicsWorld::Impl& w, RigidBody& o) : world(&w), owner(&o) {}
  /// The settings the Bullet body was built with; a change rebuilds it.
  struct Build {
    float mass;
    bool kinematic;
    bool freeze_rotation;
    bool operator==(const Build&) const = default;
  };
  static Build build_of(const RigidBody& rb) { return {rb.mass, rb.kinematic, rb.freeze_rotation}; }

  PhysicsWorld::Impl* world;
  RigidBody* owner;
  std::vector<ColliderSlot*> parts;
  btCompoundShape compound;
  std::unique_ptr<btRigidBody> body;  // in the Bullet world whenever set
  Build built{};
  Placement placed;
  bool dirty = true;
};

/// A trigger and another collider touching in one step. For two triggers, `trigger` is the one
/// that joined first.
struct TouchPair {
  ColliderSlot* trigger;
  ColliderSlot* other;
};
using PairKey = std::pair<std::uint64_t, std::uint64_t>;  // (lower id, higher id)
using TouchSet = std::map<PairKey, TouchPair>;

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  // Membership (colliders.cpp).
  void join(Collider& c);
  void leave(ColliderSlot& s);
  BodySlot& body_for(RigidBody& rb);
  void drop(BodySlot& b);

  // Bringing the simulation in line with the scene (sync.cpp).
  void sync();
  void apply_inputs();
  void write_back();
  void follow_objects();

  // Trigger reports (triggers.cpp).
  void report_triggers();

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btGhostPairCallback ghost_pairs;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<ColliderSlot>> colliders;  // in join order
  std::vector<std::unique_ptr<BodySlot>> bodies;
  std::uint64_t next_id = 1;
  TouchSet touching;  // as of the last step

 private:
  void sync_collider(ColliderSlot& s);
  void sync_body(BodySlot& b);
  void take_out(ColliderSlot& s);
  void put_in(ColliderSlot& s, RigidBody* owner);
  void take_out(BodySlot& b);
  void rebuild(BodySlot& b);
  TouchSet find_touching();
};

inline constexpr float kGravity = -9.81f;  // m/s² on y

}  // namespace iron
