// Steers the second power's projectile along the marker tagged "paticle_location" for the shot's whole life.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class move_ball : public iron::Component {
 public:
  /// Newtons along the marker's forward axis, added every frame.
  static constexpr float kForce = 45.0f;
  /// The aiming marker, found by tag when empty.
  iron::ObjRef paticle_location;
  void on_frame() override;
};

}  // namespace game
