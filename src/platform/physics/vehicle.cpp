#include "platform/physics/vehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>

#include "platform/physics/bullet_world.h"
#include "platform/runtime.h"

namespace iron {

namespace {
/// Wheel rays hit what the game's own rays hit: solid colliders, not triggers, not the chassis.
struct SolidWheelRays : btVehicleRaycaster {
  SolidWheelRays(btDiscreteDynamicsWorld& w, const btCollisionObject* self) : world(w), chassis(self) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Ray : btCollisionWorld::ClosestRayResultCallback {
      Ray(const btVector3& a, const btVector3& b, const btCollisionObject* skip)
          : ClosestRayResultCallback(a, b), self(skip) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && o->hasContactResponse() && ClosestRayResultCallback::needsCollision(proxy);
      }
      const btCollisionObject* self;
    } ray(from, to, chassis);
    world.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    // The vehicle only needs to know something was hit; it treats every ground as fixed.
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
  }
  btDiscreteDynamicsWorld& world;
  const btCollisionObject* chassis;
};
}  // namespace

struct Vehicle::State {
  btRigidBody* chassis = nullptr;  // owned by the physics world; checked every step
  std::unique_ptr<SolidWheelRays> rays;
  std::unique_ptr<btRaycastVehicle> vehicle;
};

Vehicle::Vehicle() : state_(std::make_unique<State>()) {}
Vehicle::~Vehicle() = default;

void Vehicle::declare(Fields<Vehicle>& f) {
  f.field("wheelRadius", &Vehicle::wheel_radius)
      .field("halfTrack", &Vehicle::half_track)
      .field("halfWheelbase", &Vehicle::half_wheelbase)
      .field("wheelHeight", &Vehicle::wheel_height)
      .field("suspensionRest", &Vehicle::suspension_rest)
      .field("suspensionStiffness", &Vehicle::suspension_stiffness)
      .field("frictionSlip", &Vehicle::friction_slip)
      .field("maxEngineForce", &Vehicle::max_engine_force)
      .field("maxBrake", &Vehicle::max_brake)
      .field("maxSteer", &Vehicle::max_steer);
}

void Vehicle::set_controls(float throttle, float brake, float steer) {
  throttle_ = std::clamp(throttle, -1.0f, 1.0f);
  brake_ = std::clamp(brake, 0.0f, 1.0f);
  steer_ = std::clamp(steer, -1.0f, 1.0f);
}

void Vehicle::on_physics_step() {
  PhysicsWorld::Impl& w = runtime().physics().impl();
  auto* rb = object().get<RigidBody>();
  btRigidBody* body = nullptr;
  if (rb && !rb->kinematic)
    for (auto& b : w.bodies)
      if (b->owner == rb) body = b->body.get();
  // The world rebuilds a body whenever its settings or shapes change; the wheels follow it.
  if (body != state_->chassis) {
    state_->vehicle.reset();
    state_->rays.reset();
    state_->chassis = body;
    if (body) {
      // A car brought back (a form switch) starts from rest, not with the speed it was put away at.
      rb->set_velocity(Vec3(0.0f));
      state_->rays = std::make_unique<SolidWheelRays>(w.world, body);
      btRaycastVehicle::btVehicleTuning tuning;
      tuning.m_suspensionStiffness = suspension_stiffness;
      tuning.m_frictionSlip = friction_slip;
      state_->vehicle = std::make_unique<btRaycastVehicle>(tuning, body, state_->rays.get());
      state_->vehicle->setCoordinateSystem(0, 1, 2);
      const btVector3 down(0, -1, 0), axle(-1, 0, 0);
      for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const btVector3 at((i % 2 ? 1 : -1) * half_track, wheel_height, (front ? 1 : -1) * half_wheelbase);
        state_->vehicle->addWheel(at, down, axle, suspension_rest, wheel_radius, tuning, front);
      }
    }
  }
  if (!state_->vehicle) {
    forward_speed_ = 0;
    on_ground_ = 0;
    return;
  }
  btRaycastVehicle& v = *state_->vehicle;
  // Rays start from where the game may just have put the car (a form switch).
  body->setWorldTransform(Placement::of(object()).transform());
  body->setLinearVelocity(to_bt(rb->velocity()));
  for (int i = 0; i < 4; ++i) {
    const bool front = i < 2;
    v.setSteeringValue(front ? glm::radians(max_steer) * steer_ : 0.0f, i);
    v.applyEngineForce(front ? 0.0f : max_engine_force * throttle_, i);
    v.setBrake(max_brake * brake_, i);
  }
  const float dt = runtime().clock().delta();
  v.updateVehicle(dt);
  on_ground_ = 0;
  for (int i = 0; i < 4; ++i) on_ground_ += v.getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
  forward_speed_ = v.getCurrentSpeedKmHour() / 3.6f;
  // The world sets every body's velocity from its component at the step; carry the wheels' push over.
  rb->set_velocity(from_bt(body->getLinearVelocity()));
}

IRON_COMPONENT(Vehicle);

}  // namespace iron
