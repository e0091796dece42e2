// Character kit: the player's robot. Health and death, and the grounded / sprinting / flying
// states the game reads. Locomotion, jumping, flight and melee plug in here.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/signal.h"

namespace kit {

class HeroController : public iron::Component {
 public:
  float health = 100.0f;      ///< current health; no lower bound
  float max_health = 100.0f;  ///< health the hero starts with and heals up to

  /// Raised once, in the step or frame in which health first reaches 0 or less, with the hero's object.
  iron::Signal<iron::SceneObject&>& died() { return died_; }
  bool dead() const { return dead_; }

  bool grounded() const { return grounded_; }
  bool sprinting() const { return sprinting_; }
  bool flying() const { return flying_; }
  /// Set by the locomotion (and by tests that stand in for it).
  void set_states(bool grounded, bool sprinting, bool flying);

  /// Takes `amount` off the health (negative heals).
  void damage(float amount);

  void on_physics_step() override;
  void on_frame() override;

  template <class C>
  static void declare_kit_fields(iron::Fields<C>& f) {
    f.field("health", &HeroController::health).field("maxHealth", &HeroController::max_health);
  }
  static void declare(iron::Fields<HeroController>& f) { declare_kit_fields(f); }

 protected:
  /// Plays the death state and notifies once health has run out.
  void check_death();

 private:
  iron::Signal<iron::SceneObject&> died_;
  bool dead_ = false;
  bool grounded_ = true;
  bool sprinting_ = false;
  bool flying_ = false;
};

}  // namespace kit
