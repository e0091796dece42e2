// The point of view of the 3D view. The object's position is the eye and its +z axis the view
// direction. Of the live cameras the one with the highest priority wins, the first in scene order
// among equals; the menu, hero and car cameras switch by activating their objects.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace iron {

class Camera : public Component {
 public:
  static constexpr bool kListed = true;  // the renderer looks for the best camera every frame
  float fov = 60.0f;     ///< vertical field of view, degrees, 1 … 179
  float near = 0.3f;     ///< metres, > 0
  float far = 500.0f;    ///< metres, > near
  int priority = 0;
  /// Seconds over which the view glides from the camera shown before to this one when this one
  /// takes over during play; 0 cuts at once.
  float blend_in = 0.0f;
  /// Set by a camera that places itself each frame from an object the physics steps move: the
  /// eye is drawn carried along with that object's motion between steps (render only).
  ObjRef carried_by;
  static void declare(Fields<Camera>& f);

  /// Shakes the view a little, `strength` metres at first, dying away over kShakeSeconds.
  void shake(float strength);
  /// The shake's offset of the eye at game time `now`, in world metres.
  Vec3 shake_offset(double now) const;
  static constexpr double kShakeSeconds = 0.4;

 private:
  float shake_strength_ = 0.0f;
  double shake_started_ = -1.0;
};

/// The camera the player looks through, or nullptr when no camera is live.
const Camera* active_camera(const Scene& scene);
/// Shakes the camera the player looks through (heavy hits, explosions); nothing without one.
void shake_view(Scene& scene, float strength);

}  // namespace iron
