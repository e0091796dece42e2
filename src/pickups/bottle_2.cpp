/*
 * Hands each touch to take_bottle together with power2, which may be empty.
 */
#include "pickups/bottle_2.h"

#include "pickups/objective_zone.h"

namespace game {

void bottle_2::on_trigger_enter(iron::Collider& other) { take_bottle(*this, other, power2); }

IRON_COMPONENT(bottle_2);

}  // namespace game
