// Trigger reports: which (trigger, collider) pairs truly overlap after a step, compared with the
// step before, dispatched as enter / stay / exit to the components of both objects. The backend's
// broadphase offers the candidates (bounding boxes that meet); the exact test runs once per pair.
#include "platform/physics/bullet_world.h"
#include "platform/physics/overlap.h"

namespace iron {

namespace {

/// A collider's shape where the simulation has it now.
PlacedShape placed(const ColliderSlot& s) {
  const btTransform t = s.own ? s.own->getWorldTransform()
                              : s.body->body->getWorldTransform() *
                                    btTransform(btQuaternion::getIdentity(), to_bt(s.key.center));
  return {{s.key.shape.kind, glm::max(s.key.shape.size, Vec3(kThinnest))}, from_bt(t.getOrigin()),
          from_bt(t.getRotation())};
}

enum class Touch { kEnter, kStay, kExit };

struct TouchEvent {
  Touch kind;
  Collider* trigger;
  Collider* other;
  // Handlers run between events; these tell whether each object still exists.
  LifeTokenPtr trigger_life;
  LifeTokenPtr other_life;
};

TouchEvent event_of(Touch kind, const TouchPair& p) {
  return {kind, p.trigger->collider, p.other->collider, p.trigger->collider->object().token(),
          p.other->collider->object().token()};
}

/// False once a handler has destroyed either object, or disabled either side of a pair that
/// hasn't ended.
bool still_reportable(const TouchEvent& e) {
  if (!e.trigger_life->alive || !e.other_life->alive) return false;
  return e.kind == Touch::kExit || (e.trigger->is_live() && e.other->is_live());
}

void notify(const TouchEvent& e, Collider& at, Collider& other) {
  void (Component::*hook)(Collider&) = e.kind == Touch::kEnter ? &Component::on_trigger_enter
                                       : e.kind == Touch::kStay ? &Component::on_trigger_stay
                                                                : &Component::on_trigger_exit;
  if (!still_reportable(e)) return;
  // Components a handler adds hear from the next step on.
  const std::size_t n = at.object().components().size();
  for (std::size_t i = 0; i < n && still_reportable(e); ++i) {
    Component& c = *at.object().components()[i];
    if (c.is_live()) (c.*hook)(other);
  }
}
}  // namespace

TouchSet PhysicsWorld::Impl::find_touching() {
  TouchSet found;
  const auto consider = [&](ColliderSlot& t, const PlacedShape& shape, ColliderSlot& o) {
    if (&o.collider->object() == &t.collider->object()) return;
    if (!t.has_body() && !o.has_body()) return;  // static against static is never reported
    if (!shapes_overlap(shape, placed(o))) return;
    // Two triggers find each other twice; one entry per pair, led by the earlier one.
    const bool other_leads = o.key.trigger && o.id < t.id;
    found.emplace(std::minmax(t.id, o.id), other_leads ? TouchPair{&o, &t} : TouchPair{&t, &o});
  };
  for (ColliderSlot* t : triggers) {
    auto* ghost = static_cast<btGhostObject*>(t->own.get());
    if (ghost->getNumOverlappingObjects() == 0) continue;  // most, most of the time: skip placing them
    const PlacedShape shape = placed(*t);
    for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
      btCollisionObject* other = ghost->getOverlappingObject(i);
      if (const btRigidBody* body = btRigidBody::upcast(other)) {
        for (ColliderSlot* part : static_cast<BodySlot*>(body->getUserPointer())->parts) consider(*t, shape, *part);
      } else {
        consider(*t, shape, *static_cast<ColliderSlot*>(other->getUserPointer()));
      }
    }
  }
  return found;
}

void PhysicsWorld::Impl::report_triggers() {
  TouchSet now = find_touching();
  // Collected before any handler runs: handlers may disable colliders or deactivate objects.
  std::vector<TouchEvent> events;
  for (auto& [key, pair] : touching)
    if (!now.contains(key)) events.push_back(event_of(Touch::kExit, pair));
  for (auto& [key, pair] : now) events.push_back(event_of(touching.contains(key) ? Touch::kStay : Touch::kEnter, pair));
  touching = std::move(now);
  for (const TouchEvent& e : events) {
    notify(e, *e.trigger, *e.other);
    notify(e, *e.other, *e.trigger);
  }
}

}  // namespace iron
