#include "kits/character/hero_controller.h"

#include "platform/animation/animator.h"
#include "platform/scene_object.h"

namespace kit {

void HeroController::set_states(bool grounded, bool sprinting, bool flying) {
  grounded_ = grounded;
  sprinting_ = sprinting;
  flying_ = flying;
}

void HeroController::damage(float amount) {
  health -= amount;
  check_death();
}

void HeroController::check_death() {
  if (dead_ || health > 0) return;
  dead_ = true;
  if (auto* anim = object().get_in_children<iron::Animator>(true)) anim->play("death");
  died_.emit(object());
}

void HeroController::on_physics_step() { check_death(); }
void HeroController::on_frame() { check_death(); }

IRON_COMPONENT(HeroController);

}  // namespace kit
