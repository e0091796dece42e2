/*
 * Records the key in the shared attempt state, which outlasts the key object destroyed here.
 */
#include "pickups/key_check.h"

#include "pickups/objective_zone.h"
#include "platform/audio/sound_cue.h"
#include "platform/scene.h"
#include "shared/attempt.h"

namespace game {

void key_check::on_trigger_enter(iron::Collider& other) {
  if (!is_hero(other)) return;
  // A flag, not a count: taking a second key changes nothing.
  attempt(runtime()).key = true;
  iron::play_cue(runtime(), "key", object().position());
  scene().destroy(object());
}

IRON_COMPONENT(key_check);

}  // namespace game
