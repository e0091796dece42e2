#include "platform/physics/physics_world.h"

#include <chrono>

#include "platform/physics/bullet_world.h"

namespace iron {

namespace {
/// The collider a hit met, or nullptr when it is `ignore`'s or belongs to no collider of ours.
Collider* solid_part(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* part,
                     const Collider* ignore) {
  const btCollisionShape* shape = object->getCollisionShape();
  // For a compound, Bullet passes the index of the part that was hit.
  if (shape->isCompound() && part)
    shape = static_cast<const btCompoundShape*>(shape)->getChildShape(part->m_triangleIndex);
  const auto* s = static_cast<const ColliderSlot*>(shape->getUserPointer());
  return s && s->collider != ignore ? s->collider : nullptr;
}

bool solid(const btBroadphaseProxy* proxy) {
  return static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
}

/// Whether the proxy's object is made of `ignore` alone: skipped before any shape test, since a cast
/// from inside the caster's own body would otherwise solve a penetration against it every time.
bool only(const btBroadphaseProxy* proxy, const Collider* ignore) {
  const btCollisionShape* shape = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getCollisionShape();
  const auto is_ignored = [&](const btCollisionShape* part) {
    const auto* s = static_cast<const ColliderSlot*>(part->getUserPointer());
    return s && s->collider == ignore;
  };
  if (!ignore) return false;
  if (!shape->isCompound()) return is_ignored(shape);
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  for (int i = 0; i < compound->getNumChildShapes(); ++i)
    if (!is_ignored(compound->getChildShape(i))) return false;
  return compound->getNumChildShapes() > 0;
}

/// The nearest hit on a solid collider other than `ignore`, for a ray or a moving shape alike:
/// `Callback` is the closest-hit callback, `Result` its hit record, `Object` where that keeps the
/// object hit.
template <class Callback, class Result, const btCollisionObject* Result::*Object>
struct SolidHit : Callback {
  SolidHit(const btVector3& from, const btVector3& to, const Collider* skip) : Callback(from, to), ignore(skip) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return solid(proxy) && !only(proxy, ignore) && Callback::needsCollision(proxy);
  }
  btScalar addSingleResult(Result& r, bool normal_in_world) override {
    Collider* c = solid_part(r.*Object, r.m_localShapeInfo, ignore);
    if (!c) return this->m_closestHitFraction;
    hit = c;
    return Callback::addSingleResult(r, normal_in_world);
  }
  const Collider* ignore;
  Collider* hit = nullptr;
};

using SolidRay = SolidHit<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult,
                          &btCollisionWorld::LocalRayResult::m_collisionObject>;
using SolidSweep = SolidHit<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult,
                            &btCollisionWorld::LocalConvexResult::m_hitCollisionObject>;
}  // namespace

PhysicsWorld::Impl::Impl() {
  broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghost_pairs);
  world.setGravity(btVector3(0, kGravity, 0));
  // Bounding boxes of what didn't move stay as they are: bodies are updated by the step, and
  // everything else when its object moves.
  world.setForceUpdateAllAabbs(false);
  // A moving collider's box in the broadphase reaches ahead of it by half its size, so the
  // broadphase re-sorts it into its tree once every few steps rather than at every step (most of
  // our step, with the city's traffic moving). Pairs are candidates only: the narrowphase and the
  // trigger test judge the shapes themselves, so a box a little too big changes no contact or report.
  broadphase.m_prediction = 0.5f;
}

PhysicsWorld::Impl::~Impl() {
  // Components that outlive the world must not reach back into it.
  while (!colliders.empty()) leave(*colliders.back());
  while (!bodies.empty()) drop(*bodies.back());
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float seconds) {
  Impl& w = *impl_;
  w.sync();
  w.apply_inputs();
  // The clock is read only while a benchmark asks for the backend's time.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point backend_start = backend_seconds_ ? Clock::now() : Clock::time_point{};
  w.world.stepSimulation(seconds, 0);
  if (backend_seconds_) *backend_seconds_ += std::chrono::duration<double>(Clock::now() - backend_start).count();
  w.write_back();
  // Triggers ride along with the bodies that just moved, and overlaps are judged where everything
  // ended up, not where the step started.
  w.sync_colliders();
  w.update_body_aabbs();  // also pairs up what now overlaps
  w.report_triggers();
}

void PhysicsWorld::catch_up() { impl_->sync(); }

std::size_t PhysicsWorld::overlapping_pairs() const {
  return static_cast<std::size_t>(impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
}

std::optional<RayHit> PhysicsWorld::raycast(Vec3 from, Vec3 direction, float max_distance, const Collider* ignore) {
  const float length = glm::length(direction);
  if (!(length > 0) || !(max_distance > 0)) return std::nullopt;
  impl_->sync();  // only what moved or switched since the step
  const btVector3 a = to_bt(from);
  const btVector3 b = to_bt(from + direction / length * max_distance);
  SolidRay ray(a, b, ignore);
  impl_->world.rayTest(a, b, ray);
  if (!ray.hit) return std::nullopt;
  return RayHit{ray.hit, from_bt(ray.m_hitPointWorld), glm::normalize(from_bt(ray.m_hitNormalWorld)),
                ray.m_closestHitFraction * max_distance};
}

std::optional<RayHit> PhysicsWorld::sphere_cast(Vec3 from, float radius, Vec3 direction, float max_distance,
                                                const Collider* ignore) {
  const float length = glm::length(direction);
  if (!(length > 0) || !(max_distance > 0) || !(radius > 0)) return std::nullopt;
  impl_->sync();
  const Vec3 to = from + direction / length * max_distance;
  const btSphereShape sphere(radius);
  SolidSweep sweep(to_bt(from), to_bt(to), ignore);
  impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), to_bt(from)),
                               btTransform(btQuaternion::getIdentity(), to_bt(to)), sweep);
  if (!sweep.hit) return std::nullopt;
  return RayHit{sweep.hit, from_bt(sweep.m_hitPointWorld), glm::normalize(from_bt(sweep.m_hitNormalWorld)),
                sweep.m_closestHitFraction * max_distance};
}

}  // namespace iron
