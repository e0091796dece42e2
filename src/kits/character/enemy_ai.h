// Character kit: an enemy driven by the kit's AI. Idle until the hero comes within sight, then
// chases it on the navigation mesh (through a NavAgent on the same object, when there is one) and
// strikes it within reach. Health, the dead flag and health recovery; a dead enemy plays its death
// state and never moves again.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace iron {
class NavAgent;
}

namespace kit {

class HeroController;

class EnemyAI : public iron::Component {
 public:
  // Listed with every game's enemies built on it: the hero's target search and the minimap visit
  // only the live enemies, not the whole scene.
  static constexpr bool kListed = true;
  using ListedAs = EnemyAI;

  float health = 100.0f;         ///< current health; no lower bound
  float max_health = 100.0f;
  bool dead = false;             ///< set once the enemy has died
  float recovery_rate = 0.0f;    ///< interpolation factor per second towards max_health
  float recovery_delay = 0.0f;   ///< seconds after a hit before recovery starts
  float recovery_countdown = 0.0f;  ///< seconds left of the delay

  float sight_range = 25.0f;     ///< metres; the hero further away is ignored
  float attack_reach = 2.5f;     ///< metres, horizontal
  float attack_damage = 5.0f;    ///< health taken from the hero per strike
  float attack_interval = 1.5f;  ///< seconds between strikes
  float chase_speed = 4.0f;      ///< m/s

  /// Takes `amount` off the health and restarts the recovery delay.
  void damage(float amount);

  /// Every physics step: the kit's locomotion step, then the health recovery step.
  void on_physics_step() override;

  template <class C>
  static void declare_kit_fields(iron::Fields<C>& f) {
    IRON_FIELDS(f, health)
        .field("maxHealth", &EnemyAI::max_health)
        .field("recoveryRate", &EnemyAI::recovery_rate)
        .field("recoveryDelay", &EnemyAI::recovery_delay)
        .field("sightRange", &EnemyAI::sight_range)
        .field("attackReach", &EnemyAI::attack_reach)
        .field("attackDamage", &EnemyAI::attack_damage)
        .field("attackInterval", &EnemyAI::attack_interval)
        .field("chaseSpeed", &EnemyAI::chase_speed);
  }
  static void declare(iron::Fields<EnemyAI>& f) { declare_kit_fields(f); }

 protected:
  /// The kit's ordinary recovery of a living enemy: counts the delay down by `dt`; once it has run out, a health
  /// above the maximum drops to it and a lower one moves towards it by recovery_rate × dt.
  /// Games may replace it.
  virtual void health_recovery_step(float dt);

 private:
  enum class Mode { kIdle, kChase, kAttack, kDead };
  void locomotion_step(float dt);
  void enter(Mode mode, const char* state);

  iron::Ref<HeroController> hero_;
  Mode mode_ = Mode::kIdle;
  bool looked_for_agent_ = false;
  iron::NavAgent* agent_ = nullptr;  // on this object; destroyed with it
  iron::Vec3 chased_to_{0.0f};       // where the agent was last sent
  float strike_countdown_ = 0.0f;
  float look_countdown_ = 0.0f;      // seconds until the next search for the hero
};

}  // namespace kit
