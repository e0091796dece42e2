/*
 * Handles the bonus from the hero's side: the touched object is destroyed, and a timed sequence
 * hides the picture again.
 */
#include "pickups/Pick_Bonus.h"

#include "platform/audio/sound_cue.h"
#include "platform/physics/collider.h"
#include "platform/scene.h"

namespace game {

void Pick_Bonus::on_trigger_enter(iron::Collider& other) {
  if (other.object().tag() != "Bonus") return;
  iron::play_cue(runtime(), "coin", other.object().position());
  scene().destroy(other.object());
  if (BonusImage) BonusImage->set_active(true);
  // A running timer is not restarted: with pickups at 0 s and 1 s the picture goes at 1.2 s, not
  // 2.2 s.
  start_sequence(hide_later());
}

iron::Sequence Pick_Bonus::hide_later() {
  co_await iron::wait_seconds(kShowSeconds);
  if (BonusImage) BonusImage->set_active(false);
}

IRON_COMPONENT(Pick_Bonus);

}  // namespace game
