/*
 * Turns the hero's touch into a flag for the hero to use later; no health changes here.
 */
#include "pickups/Increase_Health.h"

#include "platform/audio/sound_cue.h"
#include "platform/fields.h"
#include "platform/physics/collider.h"
#include "platform/scene.h"

namespace game {

void Increase_Health::on_trigger_enter(iron::Collider& other) {
  // Any other collider leaves the pickup in place for the hero.
  if (other.object().tag() != "Player") return;
  wide(runtime()).increasehealth = true;
  iron::play_cue(runtime(), "pickup", object().position());
  scene().destroy(object());
}

IRON_COMPONENT(Increase_Health);

}  // namespace game
