/*
 * Maps the body's horizontal velocity each frame to engine pitch and volume, and its sideways part
 * to tyre volume. Without a body the car counts as standing still.
 */
#include "kits/vehicle/car_sounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_source.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"

namespace kit {

void CarSounds::on_frame() {
  const auto* body = object().get<iron::RigidBody>();
  const iron::Vec3 v = body ? body->velocity() : iron::Vec3(0.0f);
  const float speed = std::hypot(v.x, v.z);
  const float pace = std::clamp(speed / std::max(top_speed, 1.0f), 0.0f, 1.0f);
  if (engine) {
    if (!engine->playing()) engine->play();
    // At 12.5 m/s with the default fields pace is 0.5, giving pitch 1.3 and volume 0.725.
    engine->pitch = idle_pitch + (top_pitch - idle_pitch) * pace;
    engine->set_volume(0.45f + 0.55f * pace);
  }
  if (tyres) {
    // Sideways speed: what the tyres scrub off when the car turns faster than it can.
    const iron::Vec3 f = object().forward();
    const float sideways = std::abs(v.x * f.z - v.z * f.x);
    // Sideways drift up to 1.5 m/s is silent, 4.5 m/s gives 0.5, and from 7.5 m/s the scrub is
    // full.
    const float scrub = std::clamp((sideways - 1.5f) / 6.0f, 0.0f, 1.0f);
    if (scrub > 0 && !tyres->playing()) tyres->play();
    tyres->set_volume(scrub);
  }
}

IRON_COMPONENT(CarSounds);

}  // namespace kit
