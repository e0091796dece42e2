// detection (a grabbable car's volume; the grab itself is pick_script): while the hero stands
// inside, the pick button shows and this car becomes the class-wide current car.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/runtime.h"

namespace game {

class detection : public iron::Component {
 public:
  /// The car's model number, 1 … 7 (selects the thrown model).
  int car_No = 0;
  iron::ObjRef Pick_Button;
  /// The class-wide values: one set per run, owned by the runtime and kept across scene loads.
  struct Wide {
    /// car_No of the car whose volume the hero was last seen in; kept after the hero leaves.
    int current_car_No = 0;
    /// That car's object.
    iron::ObjRef current_car;
  };
  static Wide& wide(iron::Runtime& runtime) { return runtime.run_wide<Wide>(); }

  static void declare(iron::Fields<detection>& f);
  void on_trigger_stay(iron::Collider& other) override;
  /// Any collider leaving hides the button; the hero still inside shows it again next step.
  void on_trigger_exit(iron::Collider& other) override;
};

}  // namespace game
