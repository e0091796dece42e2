// What a player sees of the interface, and so what a finger can touch: one rule serves drawing,
// the pointer's hit-test and the console's `visible` and `tap`.
//
// An object shows when it is active in the hierarchy, has a UiRect, its look (its Image, or its
// Text when it has no Image) is enabled, and it paints something: a fill that is not fully
// transparent, or words. It is drawn when it also has a non-empty rectangle whose centre is on
// screen (inside every scroll view it sits in) and nothing drawn above it, other than its own
// children, covers that centre.
#pragma once

#include <string>

#include "platform/ui/layout.h"

namespace iron {

class Scene;
class SceneObject;

/// Whether the object is active with a UiRect and its look component (Image, else Text) enabled.
bool ui_look_on(const SceneObject& object);
/// The words drawn on the object: its enabled Text's, or its rect's label when it has no Text.
const std::string& ui_words(const SceneObject& object);
/// Whether the object's look is on and paints something (its rectangle aside).
bool ui_shows(const SceneObject& object);

/// Whether the object shows and a point of the screen falls on its visible part.
bool ui_shows_at(const SceneObject& object, const UiScreen& screen, float x, float y);

/// The topmost object that shows at a point (nullptr on the open scene), and the control that
/// takes a pointer going down there: that object or its nearest ancestor taking the pointer.
struct UiHit {
  SceneObject* top = nullptr;
  SceneObject* control = nullptr;
};
UiHit ui_hit(const Scene& scene, const UiScreen& screen, float x, float y);
/// The control a pointer going down at a point takes, or nullptr.
SceneObject* ui_pointer_target(const Scene& scene, const UiScreen& screen, float x, float y);

/// What a player sees of one object now.
struct UiSight {
  bool drawn = false;
  /// Its layout box (all zero without a UiRect).
  UiBox box;
  /// The topmost object showing over its centre other than itself and its children; nullptr when
  /// none or when the object is not in the drawing order.
  const SceneObject* covered_by = nullptr;
  /// Why it is not drawn: "not drawn", "off screen" or "covered by <name>"; empty when drawn.
  std::string reason;
};
UiSight ui_sight(const Scene& scene, const UiScreen& screen, const SceneObject& object);

}  // namespace iron
