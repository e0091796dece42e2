/*
 * Places the hero at the start point once, on the first frame; a hero found by a later frame is
 * only referenced and stays where it is.
 */
#include "mission/level_setting.h"

#include "platform/scene.h"

namespace game {

void level_setting::declare(iron::Fields<level_setting>& f) {
  IRON_FIELDS(f, mission, enemies, Position, mission_time);
}

void level_setting::on_first_frame() {
  if (iron::SceneObject* hero = scene().find_with_tag("Player")) Player = hero->ref();
  if (Player && Position) {
    Player->set_position(Position->position());
    Player->set_rotation(Position->rotation());
  }
  // Done even when no hero was found, so the target and time are never left over from the previous
  // mission.
  enemies_count = enemies;
  missiontime = mission_time;
}

void level_setting::on_frame() {
  if (Player) return;
  if (iron::SceneObject* hero = scene().find_with_tag("Player")) Player = hero->ref();
}

IRON_COMPONENT(level_setting);

}  // namespace game
