/*
 * Turns the scene's tree of rects into boxes in reference pixels and an order to draw them in. A
 * box is found from the root down, since a rect is placed inside its parent's box, and scroll
 * offsets add up on the way. Clips are built from those same boxes, so they move with the
 * scrolling too. Boxes and clips are worked out anew at every call, while the drawing order is
 * kept with the scene.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <iterator>

#include "platform/scene.h"
#include "platform/ui/controls.h"
#include "platform/ui/widgets.h"

namespace iron {

void UiRect::declare(Fields<UiRect>& f) {
  IRON_FIELDS(f, anchor, x, y, width, height, colour, opacity, label, layer)
      .field("textColour", &UiRect::text_colour)
      .field("fontSize", &UiRect::font_size);
}
IRON_COMPONENT(UiRect);

UiScreen ui_screen(int width, int height) {
  UiScreen s;
  // The smaller ratio makes the whole reference screen fit: 1920×1200 gives min(1.5, 1.67) = 1.5
  // and an area of 1280×800.
  s.scale = std::min(width / kReferenceWidth, height / kReferenceHeight);
  s.area = {0, 0, width / s.scale, height / s.scale};
  return s;
}

namespace {

struct AnchorPoint {
  const char* name;
  float ax, ay;
};
constexpr AnchorPoint kAnchors[] = {
    {"top_left", 0, 0},    {"top", 0.5f, 0},       {"top_right", 1, 0},
    {"left", 0, 0.5f},     {"centre", 0.5f, 0.5f}, {"right", 1, 0.5f},
    {"bottom_left", 0, 1}, {"bottom", 0.5f, 1},    {"bottom_right", 1, 1},
};

UiBox place(const UiRect& r, const UiBox& parent) {
  if (r.anchor == "fill") return {parent.x + r.x, parent.y + r.y, parent.w - 2 * r.x, parent.h - 2 * r.y};
  // An unknown anchor name centres the rect, which shows the slip on screen instead of hiding it.
  AnchorPoint a = kAnchors[4];
  for (auto& k : kAnchors)
    if (r.anchor == k.name) a = k;
  // The anchor fraction applies to the space left over, so "right" with width 100 and x = -20 in a
  // 1280 wide parent starts at 1180 - 20 = 1160, 20 short of the edge.
  return {parent.x + a.ax * (parent.w - r.width) + r.x, parent.y + a.ay * (parent.h - r.height) + r.y, r.width,
          r.height};
}

// An inactive object ends the walk for its whole subtree; an active one without a UiRect is left
// out but its children are still visited.
void collect(SceneObject& o, std::vector<SceneObject*>& out) {
  if (!o.active_in_hierarchy()) return;
  if (o.get<UiRect>()) out.push_back(&o);
  for (auto* c : o.children()) collect(*c, out);
}

}  // namespace

bool takes_pointer(const SceneObject& o) {
  static const ComponentKind* const kControls[] = {&kind_for<Button>(), &kind_for<Slider>(), &kind_for<Joystick>(),
                                                   &kind_for<HoldButton>(), &kind_for<ScrollView>()};
  for (auto& c : o.components())
    if (c->is_live() && std::find(std::begin(kControls), std::end(kControls), &c->kind()) != std::end(kControls))
      return true;
  return false;
}

UiBox ui_box(const SceneObject& object, const UiScreen& screen) {
  const UiBox parent = object.parent() ? ui_box(*object.parent(), screen) : screen.area;
  const UiRect* r = object.get<UiRect>();
  UiBox b = r ? place(*r, parent) : parent;
  const ScrollView* view = object.parent() ? object.parent()->get<ScrollView>() : nullptr;
  if (view && view->is_live() && view->content.get() == &object) {
    // Content 900 high in a 300 high viewport at position 0.5 moves up by 300; content shorter
    // than the viewport does not move.
    const float travel = std::max(view->content_height - view->viewport_height, 0.0f) * view->position();
    (view->vertical ? b.y : b.x) -= travel;
  }
  return b;
}

UiBox ui_clip(const SceneObject& object, const UiScreen& screen) {
  UiBox clip = screen.area;
  // Starts at the parent, so a scroll view is not clipped by its own box.
  for (const SceneObject* o = object.parent(); o; o = o->parent()) {
    const ScrollView* view = o->get<ScrollView>();
    if (!view || !view->is_live()) continue;
    const UiBox b = ui_box(*o, screen);
    const float x0 = std::max(clip.x, b.x), y0 = std::max(clip.y, b.y);
    const float x1 = std::min(clip.x + clip.w, b.x + b.w), y1 = std::min(clip.y + clip.h, b.y + b.h);
    // Boxes that don't overlap would give a negative size; zero makes the clip contain no point.
    clip = {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
  }
  return clip;
}

const std::vector<SceneObject*>& ui_draw_order(const Scene& scene) {
  struct Kept {
    std::uint64_t version = 0;
    bool made = false;
    std::vector<SceneObject*> order;
  };
  Kept& kept = scene.kept<Kept>();
  // `made` tells a cache never filled from one filled at version 0.
  if (kept.made && kept.version == scene.tree_version()) return kept.order;
  std::vector<SceneObject*> roots;
  for (auto& o : scene.objects())
    if (!o->parent()) roots.push_back(o.get());
  const auto layer = [](const SceneObject* root) {
    const UiRect* r = root->get<UiRect>();
    return r ? r->layer : 0;
  };
  // The sort must be stable, or roots of equal layer would lose their scene order.
  std::stable_sort(roots.begin(), roots.end(), [&](auto* a, auto* b) { return layer(a) < layer(b); });
  kept.order.clear();
  for (SceneObject* root : roots) collect(*root, kept.order);
  kept.version = scene.tree_version();
  kept.made = true;
  return kept.order;
}

}  // namespace iron
