// dec_health ("decrease health"; not destroy_enemy, which removes the dead): the hit volume of an
// enemy, where a thrown car (tag "E_Plane") entering it takes 50 off the enemy's health. Counting
// the kill is left to the enemy's own next physics step.
#pragma once

#include "kits/character/enemy_ai.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace game {

class dec_health : public iron::Component {
 public:
  /// Health taken per entering "E_Plane" collider.
  static constexpr float kPlaneDamage = 50.0f;

  /// The enemy on this object or a parent, found on the first frame; empty without one, and
  /// once that enemy is gone.
  iron::Ref<kit::EnemyAI> E_control;

  void on_first_frame() override;
  void on_trigger_enter(iron::Collider& other) override;
};

}  // namespace game
