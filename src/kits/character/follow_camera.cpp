#include "kits/character/follow_camera.h"

#include <cmath>

#include "kits/character/enemy_ai.h"
#include "platform/render/camera.h"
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
  const float dt = runtime().clock().delta();
  if (look_stick) yaw_ += look_stick->x() * turn_speed * dt;
  if (runtime().clock().game_time() >= next_look_) look_for_enemies();
  // Eased over about half a second, so the view never jumps when a fight starts or ends.
  crowd_ += (crowd_wanted_ - crowd_) * std::min(1.0f, dt * 2.0f);
  place();
}

void FollowCamera::look_for_enemies() {
  next_look_ = runtime().clock().game_time() + 0.25;
  framed_ = {};
  if (!target) return;
  float nearest = crowd_radius;
  int close = 0;
  const iron::Vec3 here = target->position();
  std::uint64_t framed_serial = 0;
  for (const EnemyAI& enemy : scene().live<EnemyAI>()) {
    iron::SceneObject& o = enemy.object();
    if (o.tag() != "Enemy" || enemy.dead || enemy.health <= 0) continue;
    const float d = glm::distance(o.position(), here);
    if (d >= crowd_radius) continue;
    ++close;
    // The list keeps no order: of enemies equally near, the one first in the scene is framed.
    if (d < nearest || (d == nearest && framed_ && o.serial() < framed_serial)) {
      nearest = d;
      framed_serial = o.serial();
      framed_ = o.ref();
    }
  }
  crowd_wanted_ = std::min(1.0f, float(close) / 3.0f);
}

void FollowCamera::place() {
  if (!target) return;
  if (auto* camera = object().get<iron::Camera>()) camera->carried_by = target;
  const iron::Quat heading = glm::angleAxis(glm::radians(yaw_), iron::kUp);
  const iron::Vec3 right = heading * iron::Vec3{1, 0, 0};
  const iron::Vec3 feet = target->position();
  iron::Vec3 focus = feet + iron::kUp * (height * 0.5f) + right * (shoulder * 0.5f);
  // Between the hero and the enemy it fights, nearer the hero: both stay in the picture.
  const iron::Vec3 wanted = framed_ ? glm::mix(focus, framed_->position() + iron::kUp * 1.5f, 0.35f) : focus;
  framed_at_ = glm::length(framed_at_) > 0 ? glm::mix(framed_at_, wanted, 0.1f) : wanted;
  focus = framed_at_;
  const float back = distance + pull_back * crowd_, up = height + rise * crowd_;
  object().set_position(feet - heading * iron::kForward * back + iron::kUp * up + right * shoulder);
  const iron::Vec3 look = focus - object().position();
  // Turned to the focus: heading about the world up axis, then pitch.
  const float pitch = std::atan2(-look.y, std::hypot(look.x, look.z));
  object().set_rotation(glm::angleAxis(std::atan2(look.x, look.z), iron::kUp) *
                        glm::angleAxis(pitch, iron::Vec3{1, 0, 0}));
}

IRON_COMPONENT(FollowCamera);

}  // namespace kit
