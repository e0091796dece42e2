#include "combat/HeroCharacter.h"

#include "mission/vGameController.h"
#include "pickups/Increase_Health.h"
#include "platform/scene_object.h"
#include "platform/ui/widgets.h"

namespace game {

namespace {
void set_active(const iron::ObjRef& o, bool on) {
  if (o) o->set_active(on);
}
void show_image(const iron::ObjRef& o, bool on) {
  if (!o) return;
  if (auto* image = o->get<iron::Image>()) image->set_enabled(on);
}
void set_pressable(const iron::ObjRef& o, bool on) {
  if (!o) return;
  if (auto* button = o->get<iron::Button>()) button->pressable = on;
}
}  // namespace

void HeroCharacter::declare(iron::Fields<HeroCharacter>& f) {
  declare_kit_fields(f);
  f.field("Fly_button", &HeroCharacter::Fly_button)
      .field("Fly_buttons_Up", &HeroCharacter::Fly_buttons_Up)
      .field("Fly_buttons_Down", &HeroCharacter::Fly_buttons_Down)
      .field("mobile_inputs", &HeroCharacter::mobile_inputs)
      .field("power1", &HeroCharacter::power1)
      .field("power2", &HeroCharacter::power2)
      .field("car_button", &HeroCharacter::car_button)
      .field("burn_effect", &HeroCharacter::burn_effect);
}

void HeroCharacter::on_physics_step() {
  HeroController::on_physics_step();
  gate_buttons();
}

void HeroCharacter::on_frame() {
  HeroController::on_frame();
  if (Increase_Health::increasehealth) {
    health += kPickupHeal;
    Increase_Health::increasehealth = false;
  }
}

void HeroCharacter::gate_buttons() {
  set_active(burn_effect, sprinting());
  if (grounded()) {
    show_image(Fly_buttons_Up, false);
    show_image(Fly_buttons_Down, false);
    show_image(Fly_button, false);
    // Once the mission is won the result screen owns the screen; the ground controls stay away.
    if (!vGameController::Mission) set_active(mobile_inputs, true);
    for (auto* b : {&car_button, &power1, &power2}) set_pressable(*b, true);
  } else {
    for (auto* b : {&car_button, &power1, &power2}) set_pressable(*b, false);
    set_active(mobile_inputs, false);
    show_image(Fly_button, true);
    // Leaving flight in mid-air keeps the up and down images as they were until landing.
    if (flying()) {
      show_image(Fly_buttons_Up, true);
      show_image(Fly_buttons_Down, true);
    }
  }
}

IRON_COMPONENT(HeroCharacter);

}  // namespace game
