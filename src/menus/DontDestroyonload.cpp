/*
 * Hands its object to the scene on the first frame, to be kept across loads.
 */
#include "menus/DontDestroyonload.h"

#include "platform/scene.h"

namespace game {

void DontDestroyonload::on_first_frame() { scene().keep_across_loads(object()); }

IRON_COMPONENT(DontDestroyonload);

}  // namespace game
