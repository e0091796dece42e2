// The health pickup: touched by the hero (tag "Player"), it leaves a pending heal and vanishes.
#pragma once

#include "platform/class_wide.h"
#include "platform/component.h"

namespace game {

class Increase_Health : public iron::Component {
 public:
  /// A heal waiting for the hero's next frame; any number of pickups before it heal once.
  static inline iron::ClassWide<bool> increasehealth{false};

  void on_trigger_enter(iron::Collider& other) override;
};

}  // namespace game
