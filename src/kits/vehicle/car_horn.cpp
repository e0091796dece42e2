#include "kits/vehicle/car_horn.h"

#include "platform/audio/sound_source.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace kit {

void CarHorn::on_frame() {
  const double now = runtime().clock().game_time();
  if (!horn || now < next_honk_ || now < next_look_) return;
  next_look_ = now + 0.25;  // finding the robot walks the scene: a few times a second is enough
  const iron::SceneObject* robot = scene().find_with_tag("Player");
  if (!robot) return;
  const iron::Vec3 to = robot->position() - object().position();
  const float ahead = glm::dot(to, object().forward());
  // In the lane ahead: in front, within reach, and not far off to the side.
  if (ahead <= 0 || ahead > reach || glm::length(to - object().forward() * ahead) > 3.0f) return;
  horn->play();
  next_honk_ = now + pause;
}

IRON_COMPONENT(CarHorn);

}  // namespace kit
