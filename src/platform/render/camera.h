// The point of view of the 3D view. The object's position is the eye and its +z axis the view
// direction. Of the live cameras the one with the highest priority wins, the first in scene order
// among equals; the menu, hero and car cameras switch by activating their objects.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace iron {

class Camera : public Component {
 public:
  static constexpr bool kListed = true;  // the renderer looks for the best camera every frame
  float fov = 60.0f;     ///< vertical field of view, degrees, 1 … 179
  float near = 0.3f;     ///< metres, > 0
  float far = 500.0f;    ///< metres, > near
  int priority = 0;
  static void declare(Fields<Camera>& f);
};

/// The camera the player looks through, or nullptr when no camera is live.
const Camera* active_camera(const Scene& scene);

}  // namespace iron
