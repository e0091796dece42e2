#include "combat/HeroCharacter.h"

#include "pickups/Increase_Health.h"
#include "platform/scene_object.h"
#include "platform/ui/visibility.h"
#include "shared/attempt.h"

namespace game {

void HeroCharacter::declare(iron::Fields<HeroCharacter>& f) {
  declare_kit_fields(f);
  IRON_FIELDS(f, Fly_button, Fly_buttons_Up, Fly_buttons_Down, mobile_inputs, power1, power2,
      car_button, burn_effect);
}

void HeroCharacter::on_physics_step() {
  HeroController::on_physics_step();
  gate_buttons();
}

void HeroCharacter::on_frame() {
  HeroController::on_frame();
  bool& pending_heal = Increase_Health::wide(runtime()).increasehealth;
  if (pending_heal) {
    health += kPickupHeal;
    pending_heal = false;
  }
}

void HeroCharacter::gate_buttons() {
  iron::set_shown(burn_effect, sprinting());
  if (grounded()) {
    iron::set_image_shown({Fly_buttons_Up, Fly_buttons_Down, Fly_button}, false);
    // Once the mission is won the result screen owns the screen; the ground controls stay away.
    if (!attempt(runtime()).Mission) iron::set_shown(mobile_inputs, true);
    iron::set_pressable({car_button, power1, power2}, true);
  } else {
    iron::set_pressable({car_button, power1, power2}, false);
    iron::set_shown(mobile_inputs, false);
    iron::set_image_shown({Fly_button}, true);
    // Leaving flight in mid-air keeps the up and down images as they were until landing.
    if (flying()) iron::set_image_shown({Fly_buttons_Up, Fly_buttons_Down}, true);
  }
}

IRON_COMPONENT(HeroCharacter);

}  // namespace game
