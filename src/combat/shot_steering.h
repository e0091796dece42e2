// What the steered shots share: every frame the shot takes its marker's rotation and is pushed
// along the marker's forward axis.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace game {

/// Re-finds `marker` by `tag` when empty, then turns `shot` to it and adds `factor` newtons along
/// its forward axis to the shot's rigid body. Nothing happens while no active object has the tag.
void steer_shot(iron::Component& shot, iron::ObjRef& marker, const char* tag, float factor);

}  // namespace game
