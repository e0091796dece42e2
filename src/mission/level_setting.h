// One mission's level object: where the hero starts, how many kills win it and how long it may take.
// Its first frame publishes the target and the time for the mission controller and the cages.
#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class level_setting : public iron::Component {
 public:
  /// Mission text of the level designer; no code reads it.
  std::string mission;
  /// Kills that win this mission, set in the scene; at least 1 (with 0 every check would win), a
  /// scene error otherwise.
  std::int32_t enemies = 0;
  /// This mission also asks for its key object to be picked up, set in the scene.
  bool needs_key = false;
  /// The object tagged "Player"; found on the first frame and again whenever it has gone.
  iron::ObjRef Player;
  /// The hero's start point, set in the scene; its world position and rotation are copied.
  iron::ObjRef Position;
  /// Seconds this mission allows, set in the scene.
  float mission_time = 0.0f;

  /// Publishes `enemies` as the attempt's `enemies_count`, `needs_key`, and `mission_time` as its
  /// `missiontime`, after moving the hero to the start point.
  void on_first_frame() override;
  void on_frame() override;
  static void declare(iron::Fields<level_setting>& f);
};

}  // namespace game
