/*
 * Reaches the scene and runtime through the owning object, so most of these calls need an attached
 * component; set_enabled() checks for one first.
 */
#include "platform/component.h"

#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace iron {

Scene& Component::scene() const { return object_->scene(); }
Runtime& Component::runtime() const { return object_->scene().runtime(); }
void Component::set_enabled(bool on) {
  // Worked out before enabled_ is overwritten: only a switch from off to on counts, so enabling
  // twice doesn't announce the component to the scene again.
  const bool woke = on && !enabled_;
  enabled_ = on;
  if (object_ && object_->registered_) {
    scene().update_listing(*this);
    object_->report_change();
  }
  // Components switched on after their object woke would otherwise never get a first frame.
  if (woke && !started_ && object_ && object_->active_in_hierarchy()) scene().on_became_live(*this);
}

bool Component::is_live() const { return enabled_ && object_->active_in_hierarchy(); }
const LifeTokenPtr& Component::token() const { return object_->token(); }

void Component::start_sequence(Sequence sequence) {
  Runtime& rt = runtime();
  scene().sequences().start(std::move(sequence), token(), rt.clock().game_time(), rt.clock().frame());
}

}  // namespace iron
