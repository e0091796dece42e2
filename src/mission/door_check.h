// A cage around a prisoner that opens once, in the frame the kill tally reaches the mission's target.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class door_check : public iron::Component {
 public:
  /// Set in the scene: the caged character; its animation controller (on it or below) plays
  /// "Victory11" when freed.
  iron::ObjRef prisoner;
  /// Set in the scene: hidden when the cage opens.
  iron::ObjRef Cage;
  /// The cage has opened; it never closes again.
  bool ok = false;

  void on_frame() override;
  static void declare(iron::Fields<door_check>& f);
};

}  // namespace game
