// The physics world's Bullet side: what each collider and rigid body is in the simulation.
// Private to src/platform/physics/.
#pragma once

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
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

// Bullet misbehaves with degenerate shapes; nothing is thinner than this (metres).
inline constexpr float kThinnest = 0.005f;

/// Broadphase groups. Only pairs that can lead to a contact or a trigger report are ever made: a
/// trigger without a body meets only bodies and triggers on bodies, and static colliders (the
/// city, and whatever moves by its object's transform alone) never meet each other.
namespace group {
inline constexpr int kDynamic = btBroadphaseProxy::DefaultFilter;
inline constexpr int kStatic = btBroadphaseProxy::StaticFilter;
inline constexpr int kKinematic = btBroadphaseProxy::KinematicFilter;
inline constexpr int kTrigger = btBroadphaseProxy::SensorTrigger;  // on an object without a body
inline constexpr int kBodyTrigger = 1 << 6;                         // on an object with a body
}  // namespace group

/// Pairs with a trigger get no narrowphase: the trigger reports run their own exact test, and the
/// backend's contact points for them would never be read.
class SolidDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return a->hasContactResponse() && b->hasContactResponse() && btCollisionDispatcher::needsCollision(a, b);
  }
};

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
  bool on_body;  // its object has a rigid body
  bool operator==(const ShapeKey&) const = default;
};

struct BodySlot;

/// A joined collider. It is simulated either alone (`own`: a static collision object or a trigger
/// ghost placed at its object) or as one part of its object's body. Its object tells it of every
/// move and switch, and only then is it brought in line with the scene.
struct ColliderSlot final : ObjectWatcher {
  ColliderSlot(PhysicsWorld::Impl& w, Collider& c, std::uint64_t order) : world(&w), collider(&c), id(order) {}
  void object_changed(SceneObject&) override;

  PhysicsWorld::Impl* world;
  Collider* collider;
  std::uint64_t id;  // join order: scene order for colliders loaded together
  std::unique_ptr<btCollisionShape> shape;  // its user pointer is this slot
  ShapeKey key{};
  std::unique_ptr<btCollisionObject> own;  // its user pointer is this slot
  BodySlot* body = nullptr;
  bool dirty = false;  // in the world's list of colliders to bring in line
  bool simulated() const { return own || body; }
  bool has_body() const { return body || key.on_body; }
};

/// A rigid body known to the world; in the simulation while it has parts.
struct BodySlot {
  BodySlot(PhysicsWorld::Impl& w, RigidBody& o) : world(&w), owner(&o) {}
  /// The settings the Bullet body was built with; a change rebuilds it.
  struct Build {
    float mass;
    bool kinematic;
    bool freeze_rotation;
    float friction;
    bool operator==(const Build&) const = default;
  };
  static Build build_of(const RigidBody& rb) { return {rb.mass, rb.kinematic, rb.freeze_rotation, rb.friction}; }

  PhysicsWorld::Impl* world;
  RigidBody* owner;
  std::vector<ColliderSlot*> parts;
  btCompoundShape compound;
  std::unique_ptr<btRigidBody> body;  // in the Bullet world whenever set; its user pointer is this slot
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
  /// Brings in every collider whose object moved or switched since the last call, and the bodies.
  void sync();
  void mark(ColliderSlot& s);
  void apply_inputs();
  void write_back();
  /// Colliders that rode along with the bodies just written back.
  void sync_colliders();
  /// The bounding boxes of the bodies, where the step left them. Only bodies move in a step (the
  /// rest sleep), so this visits them alone where the backend's own update visits every object.
  void update_body_aabbs();

  // Trigger reports (triggers.cpp).
  void report_triggers();

  btDefaultCollisionConfiguration config;
  SolidDispatcher dispatcher{&config};
  btGhostPairCallback ghost_pairs;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<ColliderSlot>> colliders;  // in join order
  std::vector<ColliderSlot*> dirty;     // moved or switched since they were last brought in
  std::vector<ColliderSlot*> triggers;  // simulated trigger ghosts
  std::vector<std::unique_ptr<BodySlot>> bodies;
  std::unordered_map<const SceneObject*, RigidBody*> body_on;  // the rigid body of each object that has one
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
