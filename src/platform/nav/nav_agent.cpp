/*
 * Gameplay calls only record wishes here, as plain state plus dirty flags. NavWorld reads the
 * flags when it next plans, passes the change to the crowd and clears them.
 */
#include "platform/nav/nav_agent.h"

#include "platform/nav/nav_world.h"
#include "platform/runtime.h"

namespace iron {

NavAgent::~NavAgent() {
  if (registered_) runtime().navigation().remove(*this);
}

void NavAgent::declare(Fields<NavAgent>& f) {
  IRON_FIELDS(f, speed, acceleration, radius, height)
      .field("faceMovement", &NavAgent::face_movement);
}

void NavAgent::on_created() {
  if (!registered_) runtime().navigation().add(*this);
}

void NavAgent::set_destination(Vec3 target) {
  destination_ = target;
  target_dirty_ = true;
}

// Assigning the public field directly raises no flag, so an agent already in the crowd keeps its
// old top speed.
void NavAgent::set_speed(float metres_per_second) {
  if (speed == metres_per_second) return;
  speed = metres_per_second;
  params_dirty_ = true;
}

void NavAgent::stop() {
  if (stopped_) return;
  stopped_ = true;
  target_dirty_ = true;
}

void NavAgent::resume() {
  if (!stopped_) return;
  stopped_ = false;
  target_dirty_ = true;
}

IRON_COMPONENT(NavAgent);

}  // namespace iron
