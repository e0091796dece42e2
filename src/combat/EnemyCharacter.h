// The game's enemy: the kit's AI enemy plus the kill tally every enemy death is counted into.
#pragma once

#include <cstdint>

#include "kits/character/enemy_ai.h"

namespace game {

class EnemyCharacter : public kit::EnemyAI {
 public:
  /// Coins paid into the stored balance "Score" when this enemy dies.
  std::int32_t score = 100;

  static void declare(iron::Fields<EnemyCharacter>& f);

 protected:
  /// Counts the enemy's death once, in the first step its health is at or below 0; otherwise the
  /// kit's ordinary recovery.
  void health_recovery_step(float dt) override;

 private:
  void HealthRecovery(float dt);
};

}  // namespace game
