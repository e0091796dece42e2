#include "combat/dec_health.h"

#include "platform/fields.h"
#include "platform/physics/collider.h"

namespace game {

void dec_health::on_first_frame() {
  if (auto* enemy = object().get_in_parents<kit::EnemyAI>()) E_control = enemy->ref<kit::EnemyAI>();
}

void dec_health::on_trigger_enter(iron::Collider& other) {
  // No dead check on purpose: a car crossing several hit volumes of one enemy hurts in each.
  if (E_control && other.object().tag() == "E_Plane") E_control->health -= kPlaneDamage;
}

IRON_COMPONENT(dec_health);

}  // namespace game
