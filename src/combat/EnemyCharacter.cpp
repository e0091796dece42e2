#include "combat/EnemyCharacter.h"

#include <cstdint>

#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "shared/attempt.h"

namespace game {

namespace {
// The stored balance is a plain 32-bit int with no overflow check; wrap instead of relying on
// signed overflow, which C++ leaves undefined.
std::int32_t wrapping_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
}  // namespace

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
  iron::SettingsStore& store = runtime().store();
  store.set_int("Score", wrapping_add(store.get_int("Score", 0), score));
  dead = true;
  tally.enemy_kill = tally.enemy_kill + 100;
  tally.enemyscore = tally.kill * 100;
}

IRON_COMPONENT(EnemyCharacter);

}  // namespace game
