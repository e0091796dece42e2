// The mission key: touched by the hero, it marks the key taken for the mission manager and vanishes.
#pragma once

#include "platform/component.h"

namespace game {

class key_check : public iron::Component {
 public:
  void on_trigger_enter(iron::Collider& other) override;
};

}  // namespace game
