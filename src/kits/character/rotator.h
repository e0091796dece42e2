// Character kit: the rotating-object component. Turns its object steadily about its own axes
// (wheels, fans, radar dishes).
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace kit {

class Rotator : public iron::Component {
 public:
  /// Degrees per second about the object's own x, y and z axes.
  iron::Vec3 rate{0.0f, 90.0f, 0.0f};
  static void declare(iron::Fields<Rotator>& f) { IRON_FIELDS(f, rate); }
  void on_frame() override;

 private:
  // Frames mostly last as long as the one before: the turn of one frame is worked out again only
  // when the frame's time or the rate changed.
  float stepped_for_ = -1.0f;  // the frame time `step_` was made for; none yet
  iron::Vec3 stepped_rate_{0.0f};
  iron::Quat step_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace kit
