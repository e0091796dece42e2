// Switches the hero between its robot and car forms by activating and deactivating whole objects,
// and fires the tank form's shot.
#pragma once

#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/sound_source.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/fields.h"
#include "platform/sequence.h"

namespace game {

/// Per-hero lists are indexed by "CurrentItemInPlay"; any reference may be empty, its step is then
/// skipped.
class transform_control : public iron::Component {
 public:
  /// Seconds of game time between the car button press and the car form.
  static constexpr double kSwitchSeconds = 1.0;
  /// Seconds a tank shot lives.
  static constexpr double kShotLife = 3.0;
  /// Seconds the car takes to unfold into the robot: the switch back itself is immediate, the
  /// robot's parts only catch up with it.
  static constexpr double kUnfoldSeconds = 0.8;

  std::vector<iron::ObjRef> Hero_List;
  iron::ObjRef hero;
  iron::ObjRef hero_camera;
  iron::ObjRef hero_input;
  iron::ObjRef hero_button;
  /// The car anchor, tagged "car_position", found 0.1 s after start and never again.
  iron::ObjRef hero_car_position;
  std::vector<iron::ObjRef> car_List;
  iron::ObjRef car;
  iron::ObjRef car_camera;
  iron::ObjRef car_input;
  iron::ObjRef car_button;
  iron::Template Fire_prefab;
  std::vector<iron::ObjRef> Fire_points;
  iron::ObjRef Fire_point;
  /// The car form's fire button: shown only for a hero whose car has a fire point.
  iron::ObjRef fire_button;
  iron::Ref<iron::SoundSource> fire_sound;
  iron::Ref<iron::Animator> anim;
  iron::Ref<iron::SoundSource> sound_of_transform;

  static void declare(iron::Fields<transform_control>& f);
  void on_first_frame() override;

  // Buttons.
  void transfor_car();
  void transfor_Hero();
  void tank_shooting();

  iron::Sequence get_things();
  iron::Sequence transfor_car_set();
};

}  // namespace game
