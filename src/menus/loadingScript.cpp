/*
 * Requests the scene change in its first frame, with no wait.
 */
#include "menus/loadingScript.h"

#include "platform/runtime.h"

namespace game {

void loadingScript::on_first_frame() { runtime().load_scene("MainScene"); }

IRON_COMPONENT(loadingScript);

}  // namespace game
