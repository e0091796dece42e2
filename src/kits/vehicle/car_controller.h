// Vehicle kit: the car form's driving. Reads the on-screen driving controls (held Gas and Brake,
// the Steer stick) and drives the Vehicle on the same object. Brake at a standstill reverses.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/ui/controls.h"

namespace iron {
class Vehicle;
}

namespace kit {

class CarController : public iron::Component {
 public:
  iron::Ref<iron::HoldButton> gas;
  iron::Ref<iron::HoldButton> brake;
  iron::Ref<iron::Joystick> steer;
  /// m/s below which a held brake drives backwards.
  float reverse_below = 0.5f;
  static void declare(iron::Fields<CarController>& f) {
    IRON_FIELDS(f, gas, brake, steer)
        .field("reverseBelow", &CarController::reverse_below);
  }
  void on_physics_step() override;
};

/// Vehicle kit: the car form's camera, behind and above the car along its heading.
class ChaseCamera : public iron::Component {
 public:
  /// The car followed; re-found as the active object tagged `target_tag` whenever empty or inactive.
  iron::ObjRef target;
  std::string target_tag;
  float distance = 10.0f;  ///< metres behind
  float height = 4.0f;     ///< metres above
  static void declare(iron::Fields<ChaseCamera>& f) {
    IRON_FIELDS(f, target, distance, height)
        .field("targetTag", &ChaseCamera::target_tag);
  }
  void on_after_frame() override;
};

}  // namespace kit
