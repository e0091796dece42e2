// A one-shot zone: the hero entering it first brings the police group into play.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

/// The zone's object carries a box collider used as the trigger volume.
class police_active : public iron::Component {
 public:
  /// The police enemies, inactive until the zone fires.
  iron::ObjRef Police_Man_Enemies;

  static void declare(iron::Fields<police_active>& f) {
    IRON_FIELDS(f, Police_Man_Enemies);
  }
  void on_trigger_enter(iron::Collider& other) override;
};

}  // namespace game
