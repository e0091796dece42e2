/*
 * Places the hero and hands the mission's numbers to the shared attempt once, then only looks for
 * a hero while it holds none.
 */
#include "mission/level_setting.h"

#include "platform/scene.h"
#include "shared/attempt.h"

namespace game {

void level_setting::declare(iron::Fields<level_setting>& f) {
  IRON_FIELDS(f, mission, enemies, needs_key, Position, mission_time);
  f.check("enemies", "must be at least 1", [](const level_setting& l) { return l.enemies >= 1; });
}

void level_setting::on_first_frame() {
  if (iron::SceneObject* hero = scene().find_with_tag("Player")) Player = hero->ref();
  if (Player && Position) {
    Player->set_position(Position->position());
    Player->set_rotation(Position->rotation());
  }
  Attempt& a = attempt(runtime());
  a.enemies_count = enemies;
  a.needs_key = needs_key;
  a.missiontime = mission_time;
}

// A hero found here is only remembered, not moved to the start point as one found in the first
// frame is.
void level_setting::on_frame() {
  if (Player) return;
  if (iron::SceneObject* hero = scene().find_with_tag("Player")) Player = hero->ref();
}

IRON_COMPONENT(level_setting);

}  // namespace game
