/*
 * Steers through steer_shot every frame; tank_location keeps the marker once found.
 */
#include "combat/Tank_Move_Ball.h"

#include "combat/shot_steering.h"

namespace game {

void Tank_Move_Ball::on_frame() { steer_shot(*this, tank_location, "tank_direction", kForce); }

IRON_COMPONENT(Tank_Move_Ball);

}  // namespace game
