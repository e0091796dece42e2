// A burst of light and sparks: a glowing ball that swells and fades at the spot and small bright
// sparks thrown outwards that fall and shrink. Made in code where something is hit, dies or
// transforms; it removes itself when its sparks are spent. Only looks.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace iron {

class Scene;
class SceneObject;

struct BurstLook {
  Vec3 colour{1.0f, 0.8f, 0.3f};
  int sparks = 12;
  float speed = 8.0f;     ///< m/s of the fastest spark
  float light = 1.5f;     ///< metres across the ball of light at its largest; 0: none
  float seconds = 0.6f;   ///< how long the sparks fly
};

class SparkBurst : public Component {
 public:
  BurstLook look;
  static void declare(Fields<SparkBurst>&) {}
  void on_frame() override;

 private:
  friend SceneObject& spawn_burst(Scene& scene, Vec3 at, const BurstLook& look);
  double age_ = 0.0;
};

/// A burst at world position `at`, gone after look.seconds of game time.
SceneObject& spawn_burst(Scene& scene, Vec3 at, const BurstLook& look);

}  // namespace iron
