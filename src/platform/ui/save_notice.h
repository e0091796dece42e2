// The player is told, once, when their progress cannot be saved: no scene has a place for that,
// so a short line shows over whatever scene is up.
#pragma once

#include "platform/ref.h"
#include "platform/runtime.h"

namespace iron {

/// Watches the runtime's store; when saving starts to fail, shows the object "save_notice" (a
/// line at the bottom of the screen, over the game's interface and ads, kept across loads) for
/// kSeconds of real time.
class SaveNotice final : public FrameService {
 public:
  static constexpr float kSeconds = 6.0f;
  static constexpr const char* kText = "Your progress can't be saved right now. The game keeps trying.";

  explicit SaveNotice(Runtime& runtime) : runtime_(runtime) {}
  void pump() override;

 private:
  SceneObject& notice();

  Runtime& runtime_;
  ObjRef notice_;
  float seconds_left_ = 0;
};

}  // namespace iron
