/*
 * Activates `New_Enemies` when the hero touches this object, then destroys it; with that reference
 * empty, the sound and removal still happen.
 */
#include "pickups/map_get.h"

#include "pickups/objective_zone.h"
#include "platform/audio/sound_cue.h"
#include "platform/scene.h"

namespace game {

void map_get::on_trigger_enter(iron::Collider& other) {
  if (!is_hero(other)) return;
  iron::play_cue(runtime(), "pickup", object().position());
  if (New_Enemies) New_Enemies->set_active(true);
  scene().destroy(object());
}

IRON_COMPONENT(map_get);

}  // namespace game
