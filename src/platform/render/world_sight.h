// What a player sees of an object of the 3D world through the camera in use: whether any of its
// shapes is in the view and not hidden behind the scene's solid geometry, and where on screen.
// The console's `visible` and the autopilot's eyes use it.
#pragma once

#include "platform/ui/layout.h"

namespace iron {

class Scene;
class SceneObject;

/// Whether the renderer draws anything of the object: it or a descendant is active with a live Shape.
bool has_drawn_shape(const SceneObject& object);

struct WorldSight {
  /// A shape of it is inside the view, and no solid static geometry lies between the eye and the
  /// centre of its shapes.
  bool drawn = false;
  /// The bounding rectangle of its shapes projected on `screen`, within the screen; all zero when
  /// none is inside the view.
  UiBox box;
  /// The solid object first in the way from the eye to its centre (a building, a wall; not the
  /// characters and cars, which move); nullptr when none.
  const SceneObject* covered_by = nullptr;
};

/// The object as seen through the scene's active camera on `screen` (the camera's object gives
/// the eye; its field of view and the screen's shape the frustum). Nothing is drawn without a
/// camera.
WorldSight world_sight(Scene& scene, const UiScreen& screen, const SceneObject& object);

}  // namespace iron
