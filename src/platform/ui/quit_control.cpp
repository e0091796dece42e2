/*
 * Asks can_quit() once, at creation, and on false deactivates the whole object.
 */
#include "platform/ui/quit_control.h"

#include "platform/scene_object.h"
#include "platform/window/frame_loop.h"

namespace iron {

IRON_COMPONENT(QuitControl);

void QuitControl::on_created() {
  if (!can_quit()) object().set_active(false);
}

}  // namespace iron
