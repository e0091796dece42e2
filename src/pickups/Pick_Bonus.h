// On the hero: a touched bonus (tag "Bonus") disappears and a HUD picture flashes for 1.2 s.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/sequence.h"

namespace game {

class Pick_Bonus : public iron::Component {
 public:
  static constexpr double kShowSeconds = 1.2;
  /// Inactive at start; shown after each pickup.
  iron::ObjRef BonusImage;

  static void declare(iron::Fields<Pick_Bonus>& f) { IRON_FIELDS(f, BonusImage); }
  void on_trigger_enter(iron::Collider& other) override;

 private:
  /// Each pickup runs its own; the first to end hides the picture.
  iron::Sequence hide_later();
};

}  // namespace game
