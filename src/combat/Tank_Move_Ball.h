// Steers the tank shot along the marker tagged "tank_direction" for the shot's whole life.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class Tank_Move_Ball : public iron::Component {
 public:
  /// Newtons along the marker's forward axis, added every frame.
  static constexpr float kForce = 40.0f;
  /// The aiming marker, found by tag when empty.
  iron::ObjRef tank_location;
  void on_frame() override;
};

}  // namespace game
