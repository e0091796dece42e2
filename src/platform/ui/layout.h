// Where a UI object sits on screen. Layout is worked out against a 1280×720 reference screen in
// reference pixels (origin top left, y down) and scaled uniformly to the window; the reference
// area grows along the longer side so anchored controls still reach the window's edges.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace iron {

inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

struct UiBox {
  float x = 0, y = 0, w = 0, h = 0;  ///< reference pixels, top-left corner and size
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

/// The window in reference pixels: `scale` window pixels per reference pixel.
struct UiScreen {
  float scale = 1.0f;
  UiBox area{0, 0, kReferenceWidth, kReferenceHeight};
};
/// The screen of a window `width` × `height` pixels (both > 0).
UiScreen ui_screen(int width, int height);

/// The rectangle of a UI object relative to its parent's (the nearest ancestor with a UiRect, or
/// the screen). `anchor` names the point of the parent the rect is pinned to, which is also the
/// rect's own pinned point: top_left, top, top_right, left, centre, right, bottom_left, bottom,
/// bottom_right; x and y move it from there. "fill" covers the parent, inset by x at the left and
/// right and y at the top and bottom; width and height are then unused.
class UiRect final : public Component {
 public:
  std::string anchor = "centre";
  float x = 0, y = 0;                  ///< reference pixels, +y down
  float width = 100, height = 40;      ///< reference pixels
  Vec3 colour{0.18f, 0.2f, 0.26f};     ///< fill of panels, images, buttons, slider tracks
  float opacity = 1.0f;                ///< 0 leaves the rect itself invisible (a layout group)
  Vec3 text_colour{1.0f, 1.0f, 1.0f};
  float font_size = 28.0f;             ///< reference pixels
  /// Words drawn on the rect when the object has no Text of its own (a button's caption).
  std::string label;
  /// On the root of a UI tree: trees of a higher layer draw over lower ones and take the pointer
  /// first; within a layer, scene order decides.
  int layer = 0;
  static void declare(Fields<UiRect>& f);
};

/// The object's box on `screen`; objects without a UiRect take their parent's box. The content of
/// a live ScrollView (a child of the view's object) is moved by the view's scroll position: up by
/// position × (content height − viewport height) reference pixels, or left when not vertical.
UiBox ui_box(const SceneObject& object, const UiScreen& screen);

/// The part of the screen the object may show in: the boxes of the scroll views it is inside,
/// intersected (the whole screen when it is in none).
UiBox ui_clip(const SceneObject& object, const UiScreen& screen);

/// UI objects (with a UiRect) active in the hierarchy, in drawing order: by the layer of their
/// tree's root, then scene order, parents before their children, so later ones are on top. Worked
/// out again only when the scene's tree has changed; valid until then.
const std::vector<SceneObject*>& ui_draw_order(const Scene& scene);

/// Whether a live control on the object takes the pointer: a button, hold button, slider, joystick
/// or scroll view.
bool takes_pointer(const SceneObject& object);

}  // namespace iron
