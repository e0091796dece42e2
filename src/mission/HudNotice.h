// A short line on the HUD that says what just happened ("Key taken", "Power restored") and clears
// itself after a few seconds.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class HudNotice : public iron::Component {
 public:
  /// Seconds of game time a notice stays, set in the scene.
  float seconds = 2.5f;

  /// Shows `line` in the Text on this object, replacing any notice still shown.
  void show(const std::string& line);
  void on_frame() override;
  static void declare(iron::Fields<HudNotice>& f) { f.field("seconds", &HudNotice::seconds); }

 private:
  double clear_at_ = -1.0;  // game time at which the line goes; < 0 when nothing is shown
};

}  // namespace game
