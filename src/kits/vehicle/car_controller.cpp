/*
 * Each physics step turns the held controls into throttle, brake and steering for the Vehicle on
 * the same object. After each frame a separate component places the camera behind its target. The
 * two share no state.
 */
#include "kits/vehicle/car_controller.h"

#include <cmath>

#include "platform/physics/vehicle.h"
#include "platform/render/camera.h"
#include "platform/scene.h"

namespace kit {

void CarController::on_physics_step() {
  auto* vehicle = object().get<iron::Vehicle>();
  if (!vehicle) return;
  const bool pushing = gas && gas->held();
  const bool braking = brake && brake->held();
  const float turn = steer ? steer->x() : 0.0f;
  float throttle = pushing ? 1.0f : 0.0f;
  float stopping = 0.0f;
  if (braking) {
    // With the limit at 0.5 m/s, brake at 3 m/s stops the car; at 0.2, or already rolling
    // backwards, it reverses at half throttle unless gas is held.
    if (vehicle->forward_speed() > reverse_below) stopping = 1.0f;
    else if (!pushing) throttle = -0.5f;
  }
  vehicle->set_controls(throttle, stopping, turn);
}

void ChaseCamera::on_after_frame() {
  if ((!target || !target->active_in_hierarchy()) && !target_tag.empty())
    if (auto* car = scene().find_with_tag(target_tag)) target = car->ref();
  if (!target) return;
  if (auto* camera = object().get<iron::Camera>()) camera->carried_by = target;
  iron::Vec3 f = target->forward();
  f.y = 0;
  // A car pointing straight up or down has no flat heading to normalise.
  f = glm::length(f) > 1e-4f ? glm::normalize(f) : iron::kForward;
  object().set_position(target->position() - f * distance + iron::kUp * height);
  const iron::Vec3 look = target->position() - object().position();
  const float pitch = std::atan2(-look.y, std::hypot(look.x, look.z));
  object().set_rotation(glm::angleAxis(std::atan2(f.x, f.z), iron::kUp) * glm::angleAxis(pitch, iron::Vec3{1, 0, 0}));
}

IRON_COMPONENT(CarController);
IRON_COMPONENT(ChaseCamera);

}  // namespace kit
