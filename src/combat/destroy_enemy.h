// Removes a dead enemy's object 5 s after its health was first seen at or below 0.
#pragma once

#include "kits/character/enemy_ai.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace game {

class destroy_enemy : public iron::Component {
 public:
  /// Seconds of game time between the first sight of a spent health and the removal.
  static constexpr double kRemovalDelay = 5.0;

  /// The enemy on this object or a parent, found on the first frame; empty without one.
  iron::Ref<kit::EnemyAI> E_control;

  void on_first_frame() override;
  void on_after_frame() override;
};

}  // namespace game
