/*
 * Continue closes the panel and raises run-wide flags that Story polls each frame.
 */
#include "mission/story_can_enem_contr.h"

namespace game {

void story_can_enem_contr::declare(iron::Fields<story_can_enem_contr>& f) {
  IRON_FIELDS(f, story_canvas);
  IRON_OPS(f, story_continue);
}

void story_can_enem_contr::on_first_frame() {
  // Without this, a press from an earlier scene would bring in the next story's wave at once.
  wide(runtime()) = {};
}

void story_can_enem_contr::story_continue() {
  if (story_canvas) story_canvas->set_active(false);
  Wide& flags = wide(runtime());
  flags.continuehogya = true;
  flags.active_enemies = true;
}

IRON_COMPONENT(story_can_enem_contr);

}  // namespace game
