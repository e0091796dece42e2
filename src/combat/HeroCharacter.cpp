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
  IRON_FIELDS(f, Fly_button, Fly_buttons_Up, Fly_buttons_Down, mobile_inputs, power1, power2,
      car_button, burn_effect);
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
