// Scene content of the main menu: fills its object's picture from empty to full over a few
// seconds of game time, as the start-up loading bar's animation.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class LoadingBarFill : public iron::Component {
 public:
  /// Seconds from empty to full; set in the scene.
  float seconds = 2.0f;

  /// Empties the picture.
  void on_first_frame() override;
  /// Fill = time since the first frame / `seconds`; exactly 1 once the time is up.
  void on_frame() override;

  static void declare(iron::Fields<LoadingBarFill>& f);

 private:
  float elapsed_ = 0.0f;
};

}  // namespace game
