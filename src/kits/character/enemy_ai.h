// Character kit: an enemy driven by the kit's AI. Health, the dead flag and health recovery; the
// chase-and-attack behaviour plugs in here.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace kit {

class EnemyAI : public iron::Component {
 public:
  float health = 100.0f;         ///< current health; no lower bound
  float max_health = 100.0f;
  bool dead = false;             ///< set once the enemy has died
  float recovery_rate = 0.0f;    ///< interpolation factor per second towards max_health
  float recovery_delay = 0.0f;   ///< seconds after a hit before recovery starts
  float recovery_countdown = 0.0f;  ///< seconds left of the delay

  /// Takes `amount` off the health and restarts the recovery delay.
  void damage(float amount);

  /// Every physics step: the kit's locomotion step, then the health recovery step.
  void on_physics_step() override;

  template <class C>
  static void declare_kit_fields(iron::Fields<C>& f) {
    f.field("health", &EnemyAI::health)
        .field("maxHealth", &EnemyAI::max_health)
        .field("recoveryRate", &EnemyAI::recovery_rate)
        .field("recoveryDelay", &EnemyAI::recovery_delay);
  }
  static void declare(iron::Fields<EnemyAI>& f) { declare_kit_fields(f); }

 protected:
  /// The kit's ordinary recovery of a living enemy: counts the delay down by `dt`; once it has run out, a health
  /// above the maximum drops to it and a lower one moves towards it by recovery_rate × dt.
  /// Games may replace it.
  virtual void health_recovery_step(float dt);
};

}  // namespace kit
