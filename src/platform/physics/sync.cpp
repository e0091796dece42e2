// Bringing the simulation in line with the scene before a step, and the scene in line with the
// simulation after it. Only what the scene reported as moved or switched is looked at.
#include <algorithm>

#include "platform/physics/bullet_world.h"

namespace iron {

namespace {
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

void ColliderSlot::object_changed(SceneObject&) { world->mark(*this); }

void PhysicsWorld::Impl::mark(ColliderSlot& s) {
  if (s.dirty) return;
  s.dirty = true;
  dirty.push_back(&s);
}

void PhysicsWorld::Impl::sync() {
  sync_colliders();
  for (auto& b : bodies) sync_body(*b);
}

void PhysicsWorld::Impl::sync_colliders() {
  // Taking a collider out or putting it in never moves an object, so the list only shrinks here.
  for (std::size_t i = 0; i < dirty.size(); ++i) {
    dirty[i]->dirty = false;
    sync_collider(*dirty[i]);
  }
  dirty.clear();
}

void PhysicsWorld::Impl::sync_collider(ColliderSlot& s) {
  const Collider& c = *s.collider;
  const bool live = c.is_live();
  RigidBody* on_object = nullptr;
  if (live)
    if (auto it = body_on.find(&c.object()); it != body_on.end()) on_object = it->second;
  RigidBody* owner = c.trigger ? nullptr : on_object;
  ShapeKey key{};
  if (live) {
    const Vec3 scale = c.object().lossy_scale();
    key = {c.scaled_shape(glm::abs(scale)), scale * c.center, c.trigger, on_object != nullptr};
  }
  const RigidBody* current = s.body ? s.body->owner : nullptr;
  if (s.simulated() && (!live || !(key == s.key) || current != owner)) take_out(s);
  if (!live) return;
  if (s.simulated()) {
    // Only moved: a body part goes with its body; a collider of its own goes where its object is.
    if (s.own) {
      s.own->setWorldTransform(placement_of(s));
      world.updateSingleAabb(s.own.get());
    }
    return;
  }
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
  int own_group = group::kStatic;
  int meets = group::kDynamic | group::kBodyTrigger;
  if (s.key.trigger) {
    s.own = std::make_unique<btGhostObject>();
    s.own->setCollisionFlags(s.own->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    own_group = s.key.on_body ? group::kBodyTrigger : group::kTrigger;
    meets = s.key.on_body ? btBroadphaseProxy::AllFilter
                          : group::kDynamic | group::kKinematic | group::kBodyTrigger;
    triggers.push_back(&s);
  } else {
    s.own = std::make_unique<btCollisionObject>();
  }
  s.own->setUserPointer(&s);
  s.own->setCollisionShape(s.shape.get());
  s.own->setWorldTransform(placement_of(s));
  // Asleep, the backend never updates its bounding box on its own; a move updates it (above).
  s.own->setActivationState(ISLAND_SLEEPING);
  world.addCollisionObject(s.own.get(), own_group, meets);
}

void PhysicsWorld::Impl::take_out(ColliderSlot& s) {
  if (s.own) {
    if (s.key.trigger) std::erase(triggers, &s);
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
  world.updateSingleAabb(b.body.get());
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
  b.body->setUserPointer(&b);
  if (rb.kinematic)
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (rb.freeze_rotation) b.body->setAngularFactor(0.0f);
  b.body->setFriction(rb.friction);
  // Sleeping bodies would miss velocity, gravity and ground changes made by the game.
  b.body->setActivationState(DISABLE_DEACTIVATION);
  if (rb.kinematic)
    world.addRigidBody(b.body.get(), group::kKinematic, group::kDynamic | group::kTrigger | group::kBodyTrigger);
  else
    world.addRigidBody(b.body.get(), group::kDynamic, btBroadphaseProxy::AllFilter);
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

void PhysicsWorld::Impl::update_body_aabbs() {
  for (auto& b : bodies)
    if (b->body) world.updateSingleAabb(b->body.get());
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

}  // namespace iron
