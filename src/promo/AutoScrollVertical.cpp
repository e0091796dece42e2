#include "promo/AutoScrollVertical.h"

#include <algorithm>

#include "platform/runtime.h"
#include "platform/ui/layout.h"

namespace game {

void AutoScrollVertical::on_created() {
  auto* view = object().get<iron::ScrollView>();
  if (!view) return;
  sr = view->ref<iron::ScrollView>();
  contentRect = view->content;
}

void AutoScrollVertical::on_frame() {
  const iron::SceneObject* selected = runtime().selected_ui().get();
  if (!selected || !sr || !contentRect || selected->parent() != contentRect.get()) return;
  const float H = sr->content_height;
  const float V = sr->viewport_height;
  // Content no taller than its viewport has nowhere to scroll (and would divide by zero below).
  if (H <= V) return;

  // Heights and places in reference pixels; y is up from the content's centre.
  const iron::UiScreen screen = iron::ui_screen(static_cast<int>(iron::kReferenceWidth),
                                                static_cast<int>(iron::kReferenceHeight));
  const iron::UiBox content = iron::ui_box(*contentRect, screen);
  const iron::UiBox entry = iron::ui_box(*selected, screen);
  const float y = (content.y + content.h / 2) - (entry.y + entry.h / 2);
  const float h = entry.h;
  // The scroll view counts 0 at the top; this works with 0 at the bottom.
  const float n = 1.0f - sr->position();

  const float top = y + h / 2;
  const float bottom = y - h / 2;
  const float view_bottom = (H - V) * n - H / 2;
  const float view_top = view_bottom + V;
  float a = 0;
  if (top > view_top)
    a = top - V + h;
  else if (bottom < view_bottom)
    a = bottom - h;
  else
    return;
  // The position whose view starts at a: viewBottom = (H - V)·n - H/2 = a. (Adding a full H here
  // would push an entry below the view further out of it.)
  const float target = std::clamp((H / 2 + a) / (H - V), 0.0f, 1.0f);
  const float eased = n + (target - n) * kEasing * iron::FrameClock::kPhysicsStep;
  sr->set_position(1.0f - eased);
}

IRON_COMPONENT(AutoScrollVertical);

}  // namespace game
