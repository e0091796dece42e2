// A grabbable car's trigger volume: while the hero stands inside, the pick button shows and this
// car becomes the class-wide current car.
#pragma once

#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class detection : public iron::Component {
 public:
  /// The car's model number, 1 … 7 (selects the thrown model).
  int car_No = 0;
  iron::ObjRef Pick_Button;
  /// car_No of the car whose volume the hero was last seen in; kept after the hero leaves.
  static inline iron::ClassWide<int> current_car_No{0};
  /// That car's object.
  static inline iron::ClassWide<iron::ObjRef> current_car{iron::ObjRef{}};

  static void declare(iron::Fields<detection>& f);
  void on_trigger_stay(iron::Collider& other) override;
  /// Any collider leaving hides the button; the hero still inside shows it again next step.
  void on_trigger_exit(iron::Collider& other) override;
};

}  // namespace game
