// The hero's two special powers: the ground slam (power 1) and the steered projectile (power 2).
// Offers one power button per mission by the mission number's parity, and keeps the hero below a
// height ceiling.
#pragma once

#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/sound_source.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/sequence.h"

namespace game {

/// Any reference may be empty; its step is then skipped.
class Power_Handler : public iron::Component {
 public:
  static constexpr float kCeiling = 100.0f;       ///< metres; the hero is never left above it
  static constexpr double kSlamWindUp = 0.5;      ///< seconds from the press to the slam's effects
  static constexpr double kProjectileWindUp = 0.3;
  static constexpr double kEffectLife = 3.0;      ///< slam effect and projectile, seconds
  static constexpr double kCracksLife = 1.0;
  static constexpr float kCracksLift = 0.02f;     ///< metres above the hero's position

  /// transformer[hero index].
  iron::ObjRef player;
  std::vector<iron::ObjRef> transformer;
  iron::Ref<iron::Animator> anim;
  // Markers, re-found by tag whenever empty.
  iron::ObjRef particle_Obj_1;
  iron::ObjRef particle_Obj_2;
  iron::ObjRef Power_btn_1;
  iron::ObjRef Power_btn_2;
  iron::Template particle_Prefab_1;
  iron::Template particle_Prefab_2;
  iron::Ref<iron::SoundSource> sound_power_1;
  iron::Ref<iron::SoundSource> sound_power_2;
  iron::Template cracks_collider;
  iron::ObjRef Jagah;
  /// Local position and rotation (Euler degrees) given to particle_Obj_2 before each launch.
  iron::Vec3 Projectile_position{0.0f};
  iron::Vec3 Projectile_Rotation{0.0f};

  static void declare(iron::Fields<Power_Handler>& f);
  void on_first_frame() override;
  void on_after_frame() override;

  // Buttons.
  void Power1();
  void Power2();

  iron::Sequence power1_setting();
  iron::Sequence power2_setting();
};

}  // namespace game
