/*
 * The HUD line and the sound are independent and may be unset; the first touch is used up either
 * way.
 */
#include "mission/PickupNotice.h"

#include "platform/physics/collider.h"

namespace game {

void PickupNotice::on_trigger_enter(iron::Collider& other) {
  if (told_ || other.object().tag() != "Player") return;
  told_ = true;
  if (line) line->show(text);
  if (sound) sound->play();
}

IRON_COMPONENT(PickupNotice);

}  // namespace game
