/*
 * Decides what shows and what a pointer meets, from the boxes, clips and drawing order of the
 * layout. The tests build on one another: the look is on, then something is painted, then the
 * point lies in the box, the clip and the screen. Both the hit-test and the report on one object
 * walk the drawing order backwards, so the first match is the topmost.
 */
#include "platform/ui/sight.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/ui/widgets.h"

namespace iron {

namespace {

bool inside(const SceneObject& o, const SceneObject& ancestor) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

}  // namespace

bool ui_look_on(const SceneObject& o) {
  if (!o.active_in_hierarchy() || !o.get<UiRect>()) return false;
  // An Image decides alone: with it disabled the object doesn't show, even if its Text is enabled.
  if (const Image* image = o.get<Image>()) return image->enabled();
  const Text* text = o.get<Text>();
  return !text || text->enabled();
}

const std::string& ui_words(const SceneObject& o) {
  static const std::string kNone;
  // A disabled Text gives no words; the label does not stand in for it.
  if (const Text* t = o.get<Text>()) return t->enabled() ? t->text : kNone;
  const UiRect* r = o.get<UiRect>();
  return r ? r->label : kNone;
}

bool ui_shows(const SceneObject& o) {
  return ui_look_on(o) && (o.get<UiRect>()->opacity > 0 || !ui_words(o).empty());
}

bool ui_shows_at(const SceneObject& o, const UiScreen& screen, float x, float y) {
  return ui_shows(o) && ui_box(o, screen).contains(x, y) && ui_clip(o, screen).contains(x, y) &&
         screen.area.contains(x, y);
}

UiHit ui_hit(const Scene& scene, const UiScreen& screen, float x, float y) {
  const auto& order = ui_draw_order(scene);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (!ui_shows_at(**it, screen, x, y)) continue;
    UiHit hit{*it, nullptr};
    // A touch on a button's label or on a scroll view's content works the control under it.
    for (SceneObject* o = *it; o && !hit.control; o = o->parent())
      if (ui_look_on(*o) && takes_pointer(*o)) hit.control = o;
    return hit;
  }
  return {};
}

SceneObject* ui_pointer_target(const Scene& scene, const UiScreen& screen, float x, float y) {
  return ui_hit(scene, screen, x, y).control;
}

UiSight ui_sight(const Scene& scene, const UiScreen& screen, const SceneObject& object) {
  UiSight sight;
  if (object.get<UiRect>()) sight.box = ui_box(object, screen);
  const UiBox& b = sight.box;
  const float cx = b.x + b.w / 2, cy = b.y + b.h / 2;
  const auto& order = ui_draw_order(scene);
  // Stops at the object itself, as whatever comes earlier in the order is drawn beneath it.
  for (auto it = order.rbegin(); it != order.rend() && *it != &object; ++it)
    if (!inside(**it, object) && ui_shows_at(**it, screen, cx, cy)) {
      sight.covered_by = *it;
      break;
    }
  // An object outside the order never stops the walk above, so what it found is not a cover.
  if (std::find(order.begin(), order.end(), &object) == order.end()) sight.covered_by = nullptr;

  // The first reason that fits wins, so an object off screen can still have `covered_by` set.
  if (!ui_shows(object) || b.w <= 0 || b.h <= 0)
    sight.reason = "not drawn";
  else if (!screen.area.contains(cx, cy) || !ui_clip(object, screen).contains(cx, cy))
    sight.reason = "off screen";
  else if (sight.covered_by)
    sight.reason = "covered by " + sight.covered_by->name();
  sight.drawn = sight.reason.empty();
  return sight;
}

}  // namespace iron
