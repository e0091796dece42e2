// map_get (the enemy call-in zone; nothing to do with the minimap): touched by the hero, it brings
// New_Enemies into play and vanishes.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class map_get : public iron::Component {
 public:
  /// Inactive until the hero enters the zone.
  iron::ObjRef New_Enemies;

  static void declare(iron::Fields<map_get>& f) { IRON_FIELDS(f, New_Enemies); }
  void on_trigger_enter(iron::Collider& other) override;
};

}  // namespace game
