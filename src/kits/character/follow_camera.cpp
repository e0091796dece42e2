#include "kits/character/follow_camera.h"

#include <cmath>

#include "platform/runtime.h"
#include "platform/scene.h"

namespace kit {

void FollowCamera::initialise() {
  if (target) {
    const iron::Vec3 f = target->forward();
    yaw_ = glm::degrees(std::atan2(f.x, f.z));
  }
  place();
}

void FollowCamera::on_after_frame() {
  if (!look_stick)
    if (auto* o = scene().find_with_tag("joy2"))
      if (auto* stick = o->get<iron::Joystick>()) look_stick = stick->ref<iron::Joystick>();
  if (look_stick) yaw_ += look_stick->x() * turn_speed * runtime().clock().delta();
  place();
}

void FollowCamera::place() {
  if (!target) return;
  const iron::Quat heading = glm::angleAxis(glm::radians(yaw_), iron::kUp);
  const iron::Vec3 focus = target->position() + iron::kUp * (height * 0.5f);
  object().set_position(target->position() - heading * iron::kForward * distance + iron::kUp * height);
  const iron::Vec3 look = focus - object().position();
  // Pitch down towards the focus, keeping the heading.
  const float pitch = std::atan2(-look.y, std::hypot(look.x, look.z));
  object().set_rotation(heading * glm::angleAxis(pitch, iron::Vec3{1, 0, 0}));
}

IRON_COMPONENT(FollowCamera);

}  // namespace kit
