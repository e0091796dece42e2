// The loading screen in front of a mission, with an instruction notice shown once per install:
// on the first pass the player acknowledges it, every later pass just waits.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/sequence.h"

namespace game {

class loading_handler : public iron::Component {
 public:
  /// Set in the scene: the notice, with its acknowledge button; inactive in the scene.
  iron::ObjRef instruction;

  /// After 0.1 s: the notice when "show" is 0 (or absent), else the delayed load.
  void on_first_frame() override;
  /// Acknowledge button: closes the notice for good ("show" = 1) and starts the delayed load.
  void ok();

  iron::Sequence start_up();
  /// Loads "MainScene" 3 s of game time from now.
  iron::Sequence delayed_load();

  static void declare(iron::Fields<loading_handler>& f);
};

}  // namespace game
