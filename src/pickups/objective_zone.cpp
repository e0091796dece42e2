/*
 * Holds the pickup steps both bottles run from their trigger handlers.
 */
#include "pickups/objective_zone.h"

#include "platform/audio/sound_cue.h"
#include "platform/scene.h"

namespace game {

namespace {
constexpr double kBottleRemovalDelay = 0.01;
}  // namespace

void take_bottle(iron::Component& bottle, const iron::Collider& other, const iron::ObjRef& power) {
  if (!is_hero(other)) return;
  iron::play_cue(bottle.runtime(), "pickup", bottle.object().position());
  // With no button set, the cue still plays and the bottle is still used up.
  if (power) power->set_active(true);
  bottle.scene().destroy_after(bottle.object(), kBottleRemovalDelay);
}

}  // namespace game
