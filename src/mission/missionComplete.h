// A button handler that records the current mission as won and returns to the game's first scene.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class missionComplete : public iron::Component {
 public:
  /// Marks "Level<CurrentLevel>" completed, then loads build index 0 at the start of the next frame.
  void LevelComplete();
  static void declare(iron::Fields<missionComplete>& f);
};

}  // namespace game
