// One mission's level object: where the hero starts, how many kills win it and how long it may take.
// Its first frame publishes the target and the time for the mission controller and the cages.
#pragma once

#include <cstdint>
#include <string>

#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class level_setting : public iron::Component {
 public:
  /// Mission text of the level designer; no code reads it.
  std::string mission;
  /// Kills that win this mission, set in the scene; at least 1 (with 0 every check would win).
  std::int32_t enemies = 0;
  /// The object tagged "Player"; found on the first frame and again whenever it has gone.
  iron::ObjRef Player;
  /// The hero's start point, set in the scene; its world position and rotation are copied.
  iron::ObjRef Position;
  /// Seconds this mission allows, set in the scene.
  float mission_time = 0.0f;

  /// Kill target of the level started last; kept across scene loads.
  static inline iron::ClassWide<std::int32_t> enemies_count{0};
  /// Remaining time of the current attempt in seconds; the mission controller counts it down and
  /// it may go below 0. Kept across scene loads.
  static inline iron::ClassWide<float> missiontime{0.0f};

  void on_first_frame() override;
  void on_frame() override;
  static void declare(iron::Fields<level_setting>& f);
};

}  // namespace game
