#include "combat/destroy_enemy.h"

#include "platform/fields.h"
#include "platform/scene.h"

namespace game {

void destroy_enemy::on_first_frame() {
  if (auto* enemy = object().get_in_parents<kit::EnemyAI>()) E_control = enemy->ref<kit::EnemyAI>();
}

void destroy_enemy::on_after_frame() {
  // Asked again every frame; the scene keeps the earliest time, so the first sighting decides.
  if (E_control && E_control->health <= 0) scene().destroy_after(object(), kRemovalDelay);
}

IRON_COMPONENT(destroy_enemy);

}  // namespace game
