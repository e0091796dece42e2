/*
 * Polls the enemy's health after each frame and spends a run-wide latch when the bonus spawns.
 */
#include "pickups/Bonus_for_Player.h"

#include "platform/scene.h"

namespace game {

void Bonus_for_Player::on_first_frame() {
  // The latch outlives scene loads, so a drop in an earlier scene would otherwise block this one.
  wide(runtime()).onkz = false;
  if (auto* enemy = object().get_in_parents<kit::EnemyAI>()) E_control = enemy->ref<kit::EnemyAI>();
}

void Bonus_for_Player::on_after_frame() {
  bool& onkz = wide(runtime()).onkz;
  // With no template set this returns before the latch is spent, so another enemy can still drop.
  if (!E_control || E_control->health > 0 || onkz || !bonus_thing) return;
  scene().instantiate(bonus_thing, object().position() + iron::kUp * kDropLift, object().rotation());
  onkz = true;
}

IRON_COMPONENT(Bonus_for_Player);

}  // namespace game
