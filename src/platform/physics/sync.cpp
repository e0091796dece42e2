// Bringing the simulation in line with the scene before a step, and the scene in line with the
// simulation after it.
#include <algorithm>

#include "platform/physics/bullet_world.h"

namespace iron {

namespace {
// Bullet misbehaves with degenerate shapes; nothing is thinner than this (metres).
constexpr float kThinnest = 0.005f;
// A body needs some mass to be simulated; lighter (or unset) masses are raised to this (kg).
constexpr float kLightest = 0.001f;

std::unique_ptr<btCollisionShape> make_shape(const ScaledShape& shape) {
  const Vec3 size = glm::max(shape.size, Vec3(kThinnest));
  switch (shape.kind) {
    case ShapeKind::kBox:
      return std::make_unique<btBoxShape>(to_bt(size));
    case ShapeKind::kSphere:
      return std::make_unique<btSphereShape>(size.x);
    case ShapeKind::kCapsule:
      break;
  }
  // Bullet's capsule height is the distance between the centres of its caps.
  return std::make_unique<btCapsuleShape>(size.x, std::max(0.0f, size.y - 2 * size.x));
}

btTransform placement_of(const ColliderSlot& s) {
  return Placement::of(s.collider->object()).transform() *
         btTransform(btQuaternion::getIdentity(), to_bt(s.key.center));
}
}  // namespace

void PhysicsWorld::Impl::sync() {
  for (auto& s : colliders) sync_collider(*s);
  for (auto& b : bodies) sync_body(*b);
  follow_objects();
}

void PhysicsWorld::Impl::sync_collider(ColliderSlot& s) {
  const Collider& c = *s.collider;
  const bool live = c.is_live();
  RigidBody* owner = live && !c.trigger ? c.object().get<RigidBody>() : nullptr;
  ShapeKey key{};
  if (live) {
    const Vec3 scale = c.object().lossy_scale();
    key = {c.scaled_shape(glm::abs(scale)), scale * c.center, c.trigger};
  }
  const RigidBody* current = s.body ? s.body->owner : nullptr;
  if (s.simulated() && (!live || !(key == s.key) || current != owner)) take_out(s);
  if (!live || s.simulated()) return;
  if (!s.shape || !(key == s.key)) {
    s.shape = make_shape(key.shape);
    s.shape->setUserPointer(&s);
    s.key = key;
  }
  put_in(s, owner);
}

void PhysicsWorld::Impl::put_in(ColliderSlot& s, RigidBody* owner) {
  if (owner) {
    BodySlot& b = body_for(*owner);
    take_out(b);
    b.parts.push_back(&s);
    s.body = &b;
    return;
  }
  if (s.key.trigger) {
    s.own = std::make_unique<btGhostObject>();
    s.own->setCollisionFlags(s.own->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  } else {
    s.own = std::make_unique<btCollisionObject>();
  }
  s.own->setCollisionShape(s.shape.get());
  s.own->setWorldTransform(placement_of(s));
  if (s.key.trigger)
    world.addCollisionObject(s.own.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
  else
    world.addCollisionObject(s.own.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void PhysicsWorld::Impl::take_out(ColliderSlot& s) {
  if (s.own) {
    world.removeCollisionObject(s.own.get());
    s.own.reset();
  }
  if (s.body) {
    take_out(*s.body);
    s.body->compound.removeChildShape(s.shape.get());
    std::erase(s.body->parts, &s);
    s.body = nullptr;
  }
}

void PhysicsWorld::Impl::take_out(BodySlot& b) {
  if (b.body) {
    world.removeRigidBody(b.body.get());
    b.body.reset();
  }
  b.dirty = true;
}

void PhysicsWorld::Impl::sync_body(BodySlot& b) {
  if (b.body && !(BodySlot::build_of(*b.owner) == b.built)) take_out(b);
  if (b.dirty) rebuild(b);
  if (!b.body) return;
  const Placement now = Placement::of(b.owner->object());
  if (now == b.placed) return;
  // The game moved the object. A kinematic body sweeps there (Bullet derives its velocity from the
  // move); a dynamic one is put there.
  b.placed = now;
  b.body->setWorldTransform(now.transform());
  if (!b.owner->kinematic) b.body->setInterpolationWorldTransform(now.transform());
}

void PhysicsWorld::Impl::rebuild(BodySlot& b) {
  take_out(b);
  b.dirty = false;
  while (b.compound.getNumChildShapes() > 0) b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
  for (ColliderSlot* part : b.parts)
    b.compound.addChildShape(btTransform(btQuaternion::getIdentity(), to_bt(part->key.center)), part->shape.get());
  if (b.parts.empty()) return;

  const RigidBody& rb = *b.owner;
  b.built = BodySlot::build_of(rb);
  const float mass = rb.kinematic ? 0.0f : std::max(rb.mass, kLightest);
  btVector3 inertia(0, 0, 0);  // zero inertia: nothing can turn it
  if (mass > 0 && !rb.freeze_rotation) b.compound.calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &b.compound, inertia);
  b.placed = Placement::of(rb.object());
  info.m_startWorldTransform = b.placed.transform();
  b.body = std::make_unique<btRigidBody>(info);
  if (rb.kinematic)
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (rb.freeze_rotation) b.body->setAngularFactor(0.0f);
  // Sleeping bodies would miss velocity, gravity and ground changes made by the game.
  b.body->setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(b.body.get());
}

void PhysicsWorld::Impl::apply_inputs() {
  for (auto& b : bodies) {
    RigidBody& rb = *b->owner;
    if (b->body && !rb.kinematic) {
      b->body->setLinearVelocity(to_bt(rb.velocity_));
      // After addRigidBody, which sets the world's gravity on every body.
      b->body->setGravity(btVector3(0, rb.gravity ? kGravity : 0.0f, 0));
      // Bullet clears forces after each step, so this lasts exactly one.
      b->body->applyCentralForce(to_bt(rb.force_));
    }
    rb.force_ = Vec3(0.0f);
  }
}

void PhysicsWorld::Impl::write_back() {
  for (auto& b : bodies) {
    if (!b->body) continue;
    RigidBody& rb = *b->owner;
    rb.velocity_ = from_bt(b->body->getLinearVelocity());
    if (rb.kinematic) continue;
    SceneObject& o = rb.object();
    const btTransform& t = b->body->getWorldTransform();
    o.set_position(from_bt(t.getOrigin()));
    o.set_rotation(from_bt(t.getRotation()));
    b->placed = Placement::of(o);
  }
}

void PhysicsWorld::Impl::follow_objects() {
  for (auto& s : colliders)
    if (s->own) s->own->setWorldTransform(placement_of(*s));
}

}  // namespace iron
