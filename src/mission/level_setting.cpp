#include "mission/level_setting.h"

#include "platform/scene.h"

namespace game {

void level_setting::declare(iron::Fields<level_setting>& f) {
  f.field("mission", &level_setting::mission)
      .field("enemies", &level_setting::enemies)
      .field("Position", &level_setting::Position)
      .field("mission_time", &level_setting::mission_time);
}

void level_setting::on_first_frame() {
  if (iron::SceneObject* hero = scene().find_with_tag("Player")) Player = hero->ref();
  if (Player && Position) {
    Player->set_position(Position->position());
    Player->set_rotation(Position->rotation());
  }
  enemies_count = enemies;
  missiontime = mission_time;
}

void level_setting::on_frame() {
  if (Player) return;
  if (iron::SceneObject* hero = scene().find_with_tag("Player")) Player = hero->ref();
}

IRON_COMPONENT(level_setting);

}  // namespace game
