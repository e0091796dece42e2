// The HUD's objective line: the kills against the mission's target, and in key missions whether
// the key has been taken ("Enemies 2 / 6   Key ✓"), so a player always knows what is left to do.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class ObjectiveLine : public iron::Component {
 public:
  /// Written to the Text on this object every frame after the objective check.
  void on_after_frame() override;
  static void declare(iron::Fields<ObjectiveLine>&) {}
};

}  // namespace game
