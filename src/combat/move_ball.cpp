/*
 * Steers through steer_shot every frame; paticle_location keeps the marker once found.
 */
#include "combat/move_ball.h"

#include "combat/shot_steering.h"

namespace game {

void move_ball::on_frame() { steer_shot(*this, paticle_location, "paticle_location", kForce); }

IRON_COMPONENT(move_ball);

}  // namespace game
