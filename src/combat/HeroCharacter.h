// The game's hero: the kit's hero controller plus the on-screen button gating by the hero's state
// and the heal of the health pickup.
#pragma once

#include "kits/character/hero_controller.h"
#include "platform/fields.h"
#include "platform/ref.h"

namespace game {

class HeroCharacter : public kit::HeroController {
 public:
  /// Health a pending pickup heal adds; no cap at max_health.
  static constexpr float kPickupHeal = 15.0f;

  // Set in the scene; any of them may be empty. Only the image component of the three flight
  // buttons is switched, so their presses stay wired.
  iron::ObjRef Fly_button;
  iron::ObjRef Fly_buttons_Up;
  iron::ObjRef Fly_buttons_Down;
  /// The on-screen controls used on the ground; activated and deactivated as a whole.
  iron::ObjRef mobile_inputs;
  // Buttons made pressable on the ground only.
  iron::ObjRef power1;
  iron::ObjRef power2;
  iron::ObjRef car_button;
  /// Shown while the hero sprints.
  iron::ObjRef burn_effect;

  static void declare(iron::Fields<HeroCharacter>& f);

  /// The kit's step, then the button gating.
  void on_physics_step() override;
  /// The kit's frame, then a pending pickup heal.
  void on_frame() override;

 private:
  void gate_buttons();
};

}  // namespace game
