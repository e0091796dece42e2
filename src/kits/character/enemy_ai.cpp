#include "kits/character/enemy_ai.h"

#include <algorithm>

#include "platform/runtime.h"

namespace kit {

void EnemyAI::damage(float amount) {
  health -= amount;
  recovery_countdown = recovery_delay;
}

void EnemyAI::on_physics_step() { health_recovery_step(runtime().clock().delta()); }

void EnemyAI::health_recovery_step(float dt) {
  if (dead) return;  // the dead don't heal
  if (recovery_countdown > 0) {
    recovery_countdown = std::max(0.0f, recovery_countdown - dt);
    return;
  }
  if (health > max_health) {
    health = max_health;
  } else if (health < max_health) {
    const float t = std::clamp(recovery_rate * dt, 0.0f, 1.0f);
    health += (max_health - health) * t;
  }
}

IRON_COMPONENT(EnemyAI);

}  // namespace kit
