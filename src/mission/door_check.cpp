#include "mission/door_check.h"

#include "platform/animation/animator.h"
#include "shared/attempt.h"

namespace game {

void door_check::declare(iron::Fields<door_check>& f) {
  IRON_FIELDS(f, prisoner, Cage);
}

void door_check::on_frame() {
  // Kills are counted in the physics steps and the controller resets the tally after the frame
  // work, so this is the one moment of the winning frame that sees the tally at the target.
  const Attempt& a = attempt(runtime());
  if (ok || a.kill != a.enemies_count) return;
  if (Cage) Cage->set_active(false);
  if (prisoner)
    if (auto* anim = prisoner->get_in_children<iron::Animator>(true)) anim->play("Victory11");
  ok = true;
}

IRON_COMPONENT(door_check);

}  // namespace game
