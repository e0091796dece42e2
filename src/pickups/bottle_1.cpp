/*
 * Activates the power button when the hero touches the bottle, then schedules the bottle's
 * removal; an empty `power1` skips only the button.
 */
#include "pickups/bottle_1.h"

#include "pickups/objective_zone.h"
#include "platform/audio/sound_cue.h"
#include "platform/scene.h"

namespace game {

void bottle_1::on_trigger_enter(iron::Collider& other) {
  if (!is_hero(other)) return;
  iron::play_cue(runtime(), "pickup", object().position());
  if (power1) power1->set_active(true);
  scene().destroy_after(object(), kRemovalDelay);
}

IRON_COMPONENT(bottle_1);

}  // namespace game
