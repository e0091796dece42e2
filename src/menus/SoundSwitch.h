// A button that turns all sound off and on again, and says which it is: the play scene's
// settings panel. It reads the game's listener volume, so it agrees with the main menu's switch.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class SoundSwitch : public iron::Component {
 public:
  void Toggle();
  /// Shows "Sound: on" or "Sound: off" in the object's Text.
  void on_frame() override;
  static void declare(iron::Fields<SoundSwitch>& f);
};

}  // namespace game
