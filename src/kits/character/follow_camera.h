// Character kit: the hero camera. Stays behind and above its target at a fixed distance, turned
// about the target by the camera stick; the hero's movement is relative to its heading.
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
  /// The camera stick; the object tagged "joy2" when unset.
  iron::Ref<iron::Joystick> look_stick;

  template <class C>
  static void declare_kit_fields(iron::Fields<C>& f) {
    IRON_FIELDS(f, target, distance, height)
        .field("turnSpeed", &FollowCamera::turn_speed)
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
  float yaw_ = 0.0f;  // degrees about the world up axis
};

}  // namespace kit
