// Trigger reports: which (trigger, collider) pairs truly overlap after a step, compared with the
// step before, dispatched as enter / stay / exit to the components of both objects.
#include "platform/physics/bullet_world.h"

namespace iron {

namespace {
/// The colliders a ghost penetrates; its overlap list only says that bounding boxes meet.
struct TouchTest : btCollisionWorld::ContactResultCallback {
  explicit TouchTest(const btCollisionObject* g) : ghost(g) {}
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (point.getDistance() < 0) {
      // A compound reports the part it touched; every part's shape points at its collider.
      const btCollisionObjectWrapper* other = a->getCollisionObject() == ghost ? b : a;
      if (auto* s = static_cast<ColliderSlot*>(other->getCollisionShape()->getUserPointer())) touched.push_back(s);
    }
    return 0;
  }
  const btCollisionObject* ghost;
  std::vector<ColliderSlot*> touched;
};

bool has_body(const ColliderSlot& s) { return s.collider->object().get<RigidBody>() != nullptr; }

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
  for (auto& t : colliders) {
    auto* ghost = t->own ? btGhostObject::upcast(t->own.get()) : nullptr;
    if (!ghost) continue;
    const bool trigger_has_body = has_body(*t);
    for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
      btCollisionObject* other = ghost->getOverlappingObject(i);
      // Plain collision objects are static colliders; static against static is never reported.
      if (!trigger_has_body && other->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT) continue;
      TouchTest test(ghost);
      world.contactPairTest(ghost, other, test);
      for (ColliderSlot* o : test.touched) {
        if (&o->collider->object() == &t->collider->object()) continue;
        if (!trigger_has_body && !has_body(*o)) continue;
        // Two triggers find each other twice; one entry per pair, led by the earlier one.
        const bool other_leads = o->key.trigger && o->id < t->id;
        found.emplace(std::minmax(t->id, o->id), other_leads ? TouchPair{o, t.get()} : TouchPair{t.get(), o});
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
