/*
 * Scales the turn by frame time: a 0.02 s frame turns the object 1°.
 */
#include "combat/object_rotate.h"

#include "platform/fields.h"
#include "platform/runtime.h"

namespace game {

void object_rotate::on_frame() { object().rotate_local({0.0f, -kDegreesPerSecond * runtime().clock().delta(), 0.0f}); }

IRON_COMPONENT(object_rotate);

}  // namespace game
