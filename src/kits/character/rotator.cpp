/*
 * Turns the object a little each frame by multiplying its local rotation on the right by a cached
 * step, which keeps the turn about its own axes.
 */
#include "kits/character/rotator.h"

#include "platform/runtime.h"
#include "platform/scene_object.h"

namespace kit {

void Rotator::on_frame() {
  const float delta = runtime().clock().delta();
  if (delta != stepped_for_ || rate != stepped_rate_) {
    stepped_for_ = delta;
    stepped_rate_ = rate;
    step_ = iron::quat_from_euler_degrees(rate * delta);
  }
  iron::SceneObject& o = object();
  o.set_local_rotation(o.local_rotation() * step_);
}

IRON_COMPONENT(Rotator);

}  // namespace kit
