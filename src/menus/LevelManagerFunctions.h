// Two progress shortcuts for buttons, both ending on the level select screen.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class LevelManagerFunctions : public iron::Component {
 public:
  /// Wipes the whole store (coins, heroes, missions, notices), then loads "LevelManager".
  void ResetLevel();
  /// "CurrentLevel" (0 when absent) + 1 is stored and marked completed, then loads "LevelManager".
  /// No upper bound: past the last mission the flag names a mission no icon shows.
  void NextLevelOpen();
  static void declare(iron::Fields<LevelManagerFunctions>& f);
};

}  // namespace game
