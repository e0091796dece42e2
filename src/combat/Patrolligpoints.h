// Patrolligpoints ("patrolling points"): gives a walker or vehicle its route on the navigation
// mesh, random waypoints for ever, or one pass along them in order, after which the body parks
// with its rotating parts stilled.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"

namespace iron {
class NavAgent;
}

namespace game {

/// The body needs a NavAgent; without one the component does nothing.
class Patrolligpoints : public iron::Component {
 public:
  /// Only their world positions are used. Must not be empty in random mode.
  std::vector<iron::ObjRef> waypoints;
  /// The current target; in sequenced mode the scene value is the starting index.
  std::int32_t number = 0;
  /// m/s, given to the agent with every new target.
  float speed = 1.0f;
  /// While true the agent is told to stop every frame and nothing else happens.
  bool Stop = false;
  bool sequenced = false;
  /// Arrival radius in metres: a waypoint is reached strictly closer than this.
  std::int32_t StoppingDistance = 0;

  static void declare(iron::Fields<Patrolligpoints>& f);
  void on_first_frame() override;
  void on_frame() override;

 private:
  void head_for(std::int32_t index);
  std::int32_t random_index();
  void still_rotators();
  iron::NavAgent* agent_ = nullptr;  // on this object, taken on the first frame
};

}  // namespace game
