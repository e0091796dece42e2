// Replays one animation state of its object every 5 s for as long as the object lives.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/sequence.h"

namespace game {

class PlayAnimation : public iron::Component {
 public:
  static constexpr double kReplaySeconds = 5.0;
  std::string AnimationName;

  static void declare(iron::Fields<PlayAnimation>& f) { IRON_FIELDS(f, AnimationName); }
  void on_first_frame() override;
  /// Waits, replays, and goes round again.
  iron::Sequence lougee();

 private:
  void play();
};

}  // namespace game
