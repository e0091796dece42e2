// The physics components and how they join and leave the world.
#include <algorithm>

#include "platform/physics/bullet_world.h"
#include "platform/runtime.h"

namespace iron {

// Halved because a box is described by half extents: a size of 2 at scale 3 gives 3.
ScaledShape BoxCollider::scaled_shape(Vec3 scale) const { return {ShapeKind::kBox, size * scale * 0.5f}; }

// A sphere can't be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, 1) gives 1.
ScaledShape SphereCollider::scaled_shape(Vec3 scale) const {
  return {ShapeKind::kSphere, Vec3(radius * std::max({scale.x, scale.y, scale.z}))};
}

// Radius 0.5 and height 2 at scale (2, 3, 1) give radius 1 and total height 6, caps included.
ScaledShape CapsuleCollider::scaled_shape(Vec3 scale) const {
  const float r = radius * std::max(scale.x, scale.z);
  return {ShapeKind::kCapsule, {r, height * scale.y, r}};
}

void BoxCollider::declare(Fields<BoxCollider>& f) {
  declare_common(f);
  IRON_FIELDS(f, size);
}
void SphereCollider::declare(Fields<SphereCollider>& f) {
  declare_common(f);
  IRON_FIELDS(f, radius);
}
void CapsuleCollider::declare(Fields<CapsuleCollider>& f) {
  declare_common(f);
  IRON_FIELDS(f, radius, height);
}
void RigidBody::declare(Fields<RigidBody>& f) {
  IRON_FIELDS(f, mass, gravity, kinematic, friction)
      .field("freezeRotation", &RigidBody::freeze_rotation);
}
IRON_COMPONENT(BoxCollider);
IRON_COMPONENT(SphereCollider);
IRON_COMPONENT(CapsuleCollider);
IRON_COMPONENT(RigidBody);

void Collider::on_created() { runtime().physics().impl().join(*this); }
// The slot is null if the collider never became live, and then there is nothing to leave.
Collider::~Collider() {
  if (slot_) slot_->world->leave(*slot_);
}

void RigidBody::on_created() { runtime().physics().impl().body_for(*this); }
RigidBody::~RigidBody() {
  if (slot_) slot_->world->drop(*slot_);
}

// The slot is held by unique_ptr, so the pointers to it stay good as the list grows. No shape is
// built here; the slot is only marked for the next sync.
void PhysicsWorld::Impl::join(Collider& c) {
  colliders.push_back(std::make_unique<ColliderSlot>(*this, c, next_id++));
  ColliderSlot& s = *colliders.back();
  c.slot_ = &s;
  c.object().watch(s);
  mark(s);
}

// Clears every raw pointer to the slot before freeing it: the simulation, the object's watchers,
// the dirty list and the touching pairs. The erase at the end destroys `s`, so it must stay last.
// The collider's object must still exist.
void PhysicsWorld::Impl::leave(ColliderSlot& s) {
  take_out(s);
  s.collider->object().unwatch(s);
  if (s.dirty) std::erase(dirty, &s);
  // Its partners never hear an exit: the collider is gone and can't be handed to them.
  std::erase_if(touching, [&](const auto& entry) { return entry.second.trigger == &s || entry.second.other == &s; });
  s.collider->slot_ = nullptr;
  std::erase_if(colliders, [&](const auto& owned) { return owned.get() == &s; });
}

// Safe to repeat: a body that already has a slot gets the same one back.
BodySlot& PhysicsWorld::Impl::body_for(RigidBody& rb) {
  if (!rb.slot_) {
    bodies.push_back(std::make_unique<BodySlot>(*this, rb));
    rb.slot_ = bodies.back().get();
    // Entered before the change is reported, so the body can be found by then. emplace keeps the
    // first body if an object has two.
    body_on.emplace(&rb.object(), &rb);
    // Its object's colliders become its parts (or, for triggers, triggers on a body).
    rb.object().report_change();
  }
  return *rb.slot_;
}

// The body leaves the simulation first; then its parts forget the slot and are marked, so they can
// be brought in again without it.
void PhysicsWorld::Impl::drop(BodySlot& b) {
  take_out(b);
  for (ColliderSlot* part : b.parts) {
    part->body = nullptr;
    mark(*part);
  }
  b.owner->slot_ = nullptr;
  // The entry goes only if it names this very body, since another on the same object may hold it.
  if (auto it = body_on.find(&b.owner->object()); it != body_on.end() && it->second == b.owner) body_on.erase(it);
  std::erase_if(bodies, [&](const auto& owned) { return owned.get() == &b; });
}

}  // namespace iron
