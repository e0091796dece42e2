/*
 * Adds up clock deltas while an Image is present and turns the total into a fill.
 */
#include "menus/LoadingBarFill.h"

#include "platform/runtime.h"
#include "platform/ui/widgets.h"

namespace game {

void LoadingBarFill::declare(iron::Fields<LoadingBarFill>& f) { IRON_FIELDS(f, seconds); }

void LoadingBarFill::on_first_frame() {
  if (auto* bar = object().get<iron::Image>()) bar->set_fill(0.0f);
}

void LoadingBarFill::on_frame() {
  auto* bar = object().get<iron::Image>();
  if (!bar) return;
  elapsed_ += runtime().clock().delta();
  // With `seconds` at 0 the comparison already holds, so nothing is divided by zero.
  bar->set_fill(elapsed_ >= seconds ? 1.0f : elapsed_ / seconds);
}

IRON_COMPONENT(LoadingBarFill);

}  // namespace game
