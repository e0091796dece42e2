// On an enemy: once its health has run out, drops a bonus — but only the first enemy to die after
// the shared latch was last re-armed.
#pragma once

#include "kits/character/enemy_ai.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/fields.h"
#include "platform/runtime.h"

namespace game {

class Bonus_for_Player : public iron::Component {
 public:
  /// Metres above this object where the bonus appears.
  static constexpr float kDropLift = 0.5f;

  /// The enemy on this object or a parent, found on the first frame; empty without one.
  iron::Ref<kit::EnemyAI> E_control;
  /// Tagged "Bonus", with a collider.
  iron::Template bonus_thing;
  /// The class-wide value: one per run, owned by the runtime and kept across scene loads.
  struct Wide {
    /// The drop latch shared by every enemy: false armed, true spent. Re-armed by every first frame.
    bool onkz = false;
  };
  static Wide& wide(iron::Runtime& runtime) { return runtime.run_wide<Wide>(); }

  static void declare(iron::Fields<Bonus_for_Player>& f) { IRON_FIELDS(f, bonus_thing); }
  void on_first_frame() override;
  void on_after_frame() override;
};

}  // namespace game
