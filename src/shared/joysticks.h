// The on-screen movement sticks, found by their tags "joy1" and "joy2": hidden while a panel, the
// car form or the mission's end owns the screen, shown again for play.
#pragma once

#include "platform/scene.h"

namespace game {

/// Shows or hides the sticks' pictures; a scene without them is left as it is.
void show_joysticks(iron::Scene& scene, bool on);

}  // namespace game
