// Character kit: the hero camera. Stays behind and above its target, over its right shoulder so
// the hero never covers what it fights, turned about the target by the camera stick; the hero's
// movement is relative to its heading. With enemies close it rises and pulls back, and it frames
// the nearest living one (the one a strike turns to) beside the hero.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/ui/controls.h"

namespace kit {

class FollowCamera : public iron::Component {
 public:
  /// What the camera follows; read by the initialisation on the first frame.
  iron::ObjRef target;
  float distance = 9.0f;     ///< metres behind the target
  float height = 4.0f;       ///< metres above the target's origin
  float turn_speed = 120.0f; ///< degrees per second at full stick
  float shoulder = 1.6f;     ///< metres to the right of the target
  float crowd_radius = 14.0f;  ///< metres; living enemies nearer than this count as close
  float pull_back = 5.0f;    ///< extra metres behind with enemies close
  float rise = 3.0f;         ///< extra metres up with enemies close
  /// The camera stick; the object tagged "joy2" when unset.
  iron::Ref<iron::Joystick> look_stick;

  template <class C>
  static void declare_kit_fields(iron::Fields<C>& f) {
    IRON_FIELDS(f, target, distance, height, shoulder, rise)
        .field("turnSpeed", &FollowCamera::turn_speed)
        .field("crowdRadius", &FollowCamera::crowd_radius)
        .field("pullBack", &FollowCamera::pull_back)
        .field("lookStick", &FollowCamera::look_stick);
  }
  static void declare(iron::Fields<FollowCamera>& f) { declare_kit_fields(f); }

  void on_first_frame() override { initialise(); }
  void on_after_frame() override;

 protected:
  /// Takes the heading of the target and places the camera behind it.
  void initialise();

 private:
  void place();
  /// Re-reads the living enemies near the target (a few times a second: it walks the scene).
  void look_for_enemies();
  float yaw_ = 0.0f;  // degrees about the world up axis
  float crowd_ = 0.0f;          // 0 … 1, eased towards how close the fight is
  float crowd_wanted_ = 0.0f;
  iron::ObjRef framed_;         // the nearest living enemy, framed beside the target
  iron::Vec3 framed_at_{0.0f};  // eased world position of the framing point
  double next_look_ = 0.0;
};

}  // namespace kit
