// canvas_setting (a result screen's reveal, not a settings panel): shows the elements of a result
// screen one by one, 2, 3, 4, 5 and 6 s after the screen shows.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/sequence.h"

namespace game {

class canvas_setting : public iron::Component {
 public:
  /// Set in the scene, inactive there; revealed in this order.
  iron::ObjRef Result;
  iron::ObjRef score;
  iron::ObjRef B1;
  iron::ObjRef B2;
  iron::ObjRef B3;

  /// The first frame in which the screen is active starts the reveal.
  void on_first_frame() override;
  iron::Sequence reveal();

  static void declare(iron::Fields<canvas_setting>& f);
};

}  // namespace game
