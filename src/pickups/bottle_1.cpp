/*
 * Forwards every touch unfiltered, since take_bottle checks for the hero itself.
 */
#include "pickups/bottle_1.h"

#include "pickups/objective_zone.h"

namespace game {

void bottle_1::on_trigger_enter(iron::Collider& other) { take_bottle(*this, other, power1); }

IRON_COMPONENT(bottle_1);

}  // namespace game
