// The health pickup: touched by the hero (tag "Player"), it leaves a pending heal and vanishes.
#pragma once

#include "platform/component.h"
#include "platform/runtime.h"

namespace game {

class Increase_Health : public iron::Component {
 public:
  /// The class-wide value: one per run, owned by the runtime and kept across scene loads.
  struct Wide {
    /// A heal waiting for the hero's next frame; any number of pickups before it heal once.
    bool increasehealth = false;
  };
  static Wide& wide(iron::Runtime& runtime) { return runtime.run_wide<Wide>(); }

  void on_trigger_enter(iron::Collider& other) override;
};

}  // namespace game
