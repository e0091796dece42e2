/*
 * Hides the story panel and raises two class-wide flags that stay up until another instance
 * starts.
 */
#include "mission/story_can_enem_contr.h"

namespace game {

void story_can_enem_contr::declare(iron::Fields<story_can_enem_contr>& f) {
  IRON_FIELDS(f, story_canvas);
  IRON_OPS(f, story_continue);
}

void story_can_enem_contr::on_first_frame() {
  // The flags outlive a scene load; without this reset a replayed story would begin as already
  // continued.
  active_enemies = false;
  continuehogya = false;
}

void story_can_enem_contr::story_continue() {
  if (story_canvas) story_canvas->set_active(false);
  continuehogya = true;
  active_enemies = true;
}

IRON_COMPONENT(story_can_enem_contr);

}  // namespace game
