// The hero's grab and throw: replaces the current street car by a physics copy of its model,
// holds the copy still for a moment, then hurls it along the hero's facing.
#pragma once

#include "platform/animation/animator.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/sequence.h"

namespace game {

class pick_script : public iron::Component {
 public:
  static constexpr double kGrabSeconds = 1.25;  ///< from the press to the copy appearing
  static constexpr double kLooseSeconds = 0.1;  ///< the copy as created, under its own settings
  static constexpr double kHoldSeconds = 0.9;   ///< held kinematic before the throw
  static constexpr double kCopyLife = 10.0;     ///< from the copy appearing to its removal
  static constexpr float kThrowForce = 2000.0f; ///< newtons, applied over one physics step
  static constexpr float kThrowLift = 0.08f;    ///< vertical part of the throw direction
  static inline const iron::Vec3 kThrowTilt{25.0f, 10.0f, 45.0f};  ///< Euler degrees at the throw
  /// At the grab the hero turns to the nearest living enemy this close (metres), as its strikes do:
  /// a throw that only went where the hero happened to face missed anything not dead ahead.
  static constexpr float kAimReach = 20.0f;

  /// The object tagged "Player", re-found whenever empty.
  iron::ObjRef Player;
  /// The animation controller of Player, re-taken whenever empty.
  iron::Ref<iron::Animator> anim;
  iron::Template car1, car2, car3, car4, car5, car6, car7;
  iron::ObjRef pickButton;
  /// The object tagged "generate_car", re-found whenever empty.
  iron::ObjRef Generate_Pos;
  /// The model to throw next, chosen by detection's current_car_No.
  iron::Template Child_Current_Car;

  static void declare(iron::Fields<pick_script>& f);
  void on_frame() override;
  /// The pick button: turns the hero to the nearest enemy in reach, grabs and later throws.
  void pick_Car();
  iron::Sequence real_car();
};

}  // namespace game
