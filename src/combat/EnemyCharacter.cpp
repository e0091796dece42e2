#include "combat/EnemyCharacter.h"

#include "platform/runtime.h"
#include "shared/attempt.h"
#include "shared/coins.h"

namespace game {

void EnemyCharacter::declare(iron::Fields<EnemyCharacter>& f) {
  declare_kit_fields(f);
  IRON_FIELDS(f, score);
}

void EnemyCharacter::health_recovery_step(float dt) { HealthRecovery(dt); }

void EnemyCharacter::HealthRecovery(float dt) {
  if (health > 0 || dead) {
    EnemyAI::health_recovery_step(dt);
    return;
  }
  // However far below 0 the last hit went, this branch runs once: the dead flag closes it.
  Attempt& tally = attempt(runtime());
  tally.kill = tally.kill + 1;
  add_coins(runtime().store(), "Score", score);
  dead = true;
  tally.enemy_kill = tally.enemy_kill + 100;
  tally.enemyscore = tally.kill * 100;
}

IRON_COMPONENT(EnemyCharacter);

}  // namespace game
