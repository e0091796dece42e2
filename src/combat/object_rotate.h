// Spins its object at 50° per second about its own up axis, clockwise seen from above.
#pragma once

#include "platform/component.h"

namespace game {

class object_rotate : public iron::Component {
 public:
  static constexpr float kDegreesPerSecond = 50.0f;
  void on_frame() override;
};

}  // namespace game
