/*
 * Marks the object as kept on its first frame, after the inherited duplicate check in on_created.
 */
#include "menus/Dontdestroyonload_sound.h"

#include "platform/scene.h"

namespace game {

void Dontdestroyonload_sound::on_first_frame() { scene().keep_across_loads(object()); }

IRON_COMPONENT(Dontdestroyonload_sound);

}  // namespace game
