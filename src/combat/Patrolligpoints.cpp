/*
 * Drives a navigation agent from waypoint to waypoint. head_for records the target and passes its
 * position and the speed to the agent; on_frame then measures the straight distance to that target
 * and, on arrival, chooses the next one.
 */
#include "combat/Patrolligpoints.h"

#include "kits/character/rotator.h"
#include "platform/nav/nav_agent.h"
#include "platform/random_pick.h"
#include "platform/runtime.h"

namespace game {

namespace {
void disable_rotators(iron::SceneObject& o) {
  for (auto& c : o.components())
    if (auto* r = dynamic_cast<kit::Rotator*>(c.get())) r->set_enabled(false);
  for (auto* child : o.children()) disable_rotators(*child);
}
}  // namespace

void Patrolligpoints::declare(iron::Fields<Patrolligpoints>& f) {
  IRON_FIELDS(f, waypoints, number, speed, Stop, sequenced, StoppingDistance);
}

// Callers check first that waypoints is not empty, so the bound is at least 1.
std::int32_t Patrolligpoints::random_index() {
  return static_cast<std::int32_t>(iron::random_below(runtime().random(), static_cast<std::uint32_t>(waypoints.size())));
}

// The index is stored even when it has no usable waypoint. on_frame then returns early on it, so
// the route stays there until number changes or that waypoint is filled.
void Patrolligpoints::head_for(std::int32_t index) {
  number = index;
  if (!agent_) return;
  if (index < 0 || static_cast<std::size_t>(index) >= waypoints.size() || !waypoints[index]) return;
  agent_->set_destination(waypoints[index]->position());
  agent_->set_speed(speed);
}

void Patrolligpoints::on_first_frame() {
  agent_ = object().get<iron::NavAgent>();
  if (waypoints.empty()) return;  // nowhere to go, in either mode
  head_for(sequenced ? number : random_index());
}

void Patrolligpoints::on_frame() {
  if (!agent_) return;
  if (Stop) {
    agent_->stop();
    return;
  }
  if (waypoints.empty() || number < 0 || static_cast<std::size_t>(number) >= waypoints.size() || !waypoints[number])
    return;
  const float d = glm::distance(object().position(), waypoints[number]->position());
  // Strictly closer, so a StoppingDistance of 0 is never met and the first target is kept.
  if (!(d < static_cast<float>(StoppingDistance))) return;
  if (!sequenced) {
    head_for(random_index());  // may draw the waypoint just reached
    return;
  }
  // With 3 waypoints, arriving at index 1 gives 2 and goes on; arriving at 2 gives 3, the size, so
  // the body parks and the index wraps to 0.
  std::int32_t next = number + 1;
  if (static_cast<std::size_t>(next) == waypoints.size()) {
    // Parked: the agent stays halted even though it is given the first waypoint next.
    agent_->stop();
    disable_rotators(object());
    next = 0;
  }
  head_for(next);
}

IRON_COMPONENT(Patrolligpoints);

}  // namespace game
