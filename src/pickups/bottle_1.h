// A bottle: touched by the hero, it brings `power1` (a power button) back and vanishes 0.01 s later
// (the same as bottle_2, for the first power: see take_bottle).
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class bottle_1 : public iron::Component {
 public:
  /// Inactive until the hero takes the bottle.
  iron::ObjRef power1;

  static void declare(iron::Fields<bottle_1>& f) { IRON_FIELDS(f, power1); }
  void on_trigger_enter(iron::Collider& other) override;
};

}  // namespace game
