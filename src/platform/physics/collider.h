// Collider components: solid shapes and trigger volumes. A collider without a rigid body on its
// object is static (or moved by setting the object's transform).
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/physics/physics_world.h"

namespace iron {

struct ColliderSlot;
struct BodySlot;

enum class ShapeKind { kBox, kSphere, kCapsule };

/// A collider's shape in metres once scaled: box half extents; sphere radius in x; capsule radius
/// in x and total height in y.
struct ScaledShape {
  ShapeKind kind;
  Vec3 size;
  bool operator==(const ScaledShape&) const = default;
};

/// Joins the physics world when it first becomes live and leaves it when destroyed; while it is
/// disabled or its object is inactive it is out of the simulation (checked every physics step).
/// Object scale multiplies the shape.
class Collider : public Component {
 public:
  ~Collider() override;
  void on_created() override;

  /// A trigger reports overlaps (enter / stay / exit) and never pushes anything.
  bool trigger = false;
  /// Offset of the shape from the object's origin, in the object's local space.
  Vec3 center{0.0f};

  /// The shape once `scale` (non-negative, per axis) is applied.
  virtual ScaledShape scaled_shape(Vec3 scale) const = 0;

  template <class C>
  static void declare_common(Fields<C>& f) {
    IRON_FIELDS(f, trigger, center);
  }

 private:
  friend struct PhysicsWorld::Impl;
  ColliderSlot* slot_ = nullptr;  // owned by the physics world while joined
};

class BoxCollider : public Collider {
 public:
  /// Full edge lengths in metres, before the object's scale.
  Vec3 size{1.0f};
  ScaledShape scaled_shape(Vec3 scale) const override;
  static void declare(Fields<BoxCollider>& f);
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  ///< metres; scaled by the largest axis of the object's scale
  ScaledShape scaled_shape(Vec3 scale) const override;
  static void declare(Fields<SphereCollider>& f);
};

/// Upright capsule along the object's y axis.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  ///< metres; scaled by the larger of the x and z scales
  float height = 2.0f;  ///< total height including both caps, metres (>= 2 * radius); scaled by y
  ScaledShape scaled_shape(Vec3 scale) const override;
  static void declare(Fields<CapsuleCollider>& f);
};

/// A simulated body for the solid colliders of its own object (they form one compound shape;
/// trigger colliders and colliders on child objects are not part of it). A body without a solid
/// collider is not simulated, but its object still counts as having a body for trigger reports.
/// Dynamic bodies never sleep. The enabled flag has no effect on a body.
class RigidBody : public Component {
 public:
  ~RigidBody() override;
  void on_created() override;

  float mass = 1.0f;          ///< kilograms, > 0
  bool gravity = true;        ///< falls under gravity (-9.81 m/s² on y)
  bool kinematic = false;     ///< moved only by its object's transform; pushes dynamic bodies
  bool freeze_rotation = false;  ///< keeps upright (characters)
  float friction = 0.5f;      ///< of its surfaces against others (0 slides freely; combined by product)
  static void declare(Fields<RigidBody>& f);

  /// m/s. Kept between steps, so it may be set before the body joins the simulation; for a
  /// kinematic body the simulation replaces it with the speed of its object's movement.
  Vec3 velocity() const { return velocity_; }
  void set_velocity(Vec3 v) { velocity_ = v; }
  /// Force in newtons; the forces of a frame are summed and applied at the next physics step as a
  /// velocity change of force × step ÷ mass.
  void add_force(Vec3 force) { force_ += force; }
  /// Takes effect from the next physics step.
  void set_gravity(bool on) { gravity = on; }

 private:
  friend struct PhysicsWorld::Impl;
  Vec3 velocity_{0.0f};
  Vec3 force_{0.0f};
  BodySlot* slot_ = nullptr;  // owned by the physics world while known to it
};

}  // namespace iron
