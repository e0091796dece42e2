#include "combat/police_active.h"

#include "platform/physics/collider.h"

namespace game {

void police_active::on_trigger_enter(iron::Collider& other) {
  if (other.object().tag() != "Player") return;
  // Without its volume the zone never fires again.
  if (auto* zone = object().get<iron::BoxCollider>()) zone->set_enabled(false);
  if (Police_Man_Enemies) Police_Man_Enemies->set_active(true);
}

IRON_COMPONENT(police_active);

}  // namespace game
