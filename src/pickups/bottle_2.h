// A bottle: touched by the hero, it brings `power2` (a power button) back and vanishes 0.01 s later
// (the same as bottle_1, for the second power: see take_bottle).
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class bottle_2 : public iron::Component {
 public:
  /// Inactive until the hero takes the bottle.
  iron::ObjRef power2;

  static void declare(iron::Fields<bottle_2>& f) { IRON_FIELDS(f, power2); }
  void on_trigger_enter(iron::Collider& other) override;
};

}  // namespace game
