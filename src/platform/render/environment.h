// Light and air of a scene: one directional sun with ambient light, the sky colour behind
// everything, and linear distance fog towards the sky colour. A scene without one gets the
// defaults below.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace iron {

class Environment : public Component {
 public:
  static constexpr bool kListed = true;  // the renderer reads it every frame
  Vec3 sun_direction{-0.4f, -1.0f, 0.3f};  ///< direction the light travels (normalised when used)
  Vec3 sun_colour{1.0f, 0.96f, 0.88f};
  Vec3 ambient{0.38f, 0.4f, 0.45f};
  Vec3 sky{0.56f, 0.72f, 0.9f};
  float fog_start = 80.0f;  ///< metres from the eye where fog begins
  float fog_end = 400.0f;   ///< metres where only sky colour is left; <= fog_start: no fog
  bool shadows = true;
  static void declare(Fields<Environment>& f);
};

/// The first live environment of the scene, or the defaults.
const Environment& scene_environment(const Scene& scene);

}  // namespace iron
