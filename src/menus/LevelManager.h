// The level select screen. For now only the record of a won mission, which the play scene needs;
// the screen's icons and unlock pass join this class later.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace iron {
class Runtime;
}

namespace game {

class LevelManager : public iron::Component {
 public:
  /// Records the mission named by "CurrentLevel" (0 when absent) as completed: "Level<n>" = 1.
  /// Class-wide: it needs no level select screen, only the runtime whose store it writes, since
  /// the engine has no global store to reach.
  static void LevelCompleted(iron::Runtime& runtime);
};

}  // namespace game
