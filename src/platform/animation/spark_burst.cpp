#include "platform/animation/spark_burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/render/shape.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace iron {

namespace {

constexpr float kGravity = 14.0f;  // a little more than real: sparks read better falling fast
constexpr float kLightSeconds = 0.3f;

/// The direction and speed fraction of spark `i` of `n`: spread over the upper hemisphere by the
/// golden angle, so every burst looks full without random numbers.
Vec3 spark_velocity(int i, int n, float speed) {
  const float golden = std::numbers::pi_v<float> * (3.0f - std::sqrt(5.0f));
  const float up = 0.15f + 0.85f * (float(i) + 0.5f) / float(n);
  const float around = golden * float(i);
  const float flat = std::sqrt(1.0f - up * up);
  const float fraction = 0.55f + 0.45f * std::fmod(float(i) * 0.618f, 1.0f);
  return Vec3(flat * std::cos(around), up, flat * std::sin(around)) * speed * fraction;
}

}  // namespace

SceneObject& spawn_burst(Scene& scene, Vec3 at, const BurstLook& look) {
  SceneObject& root = scene.create("Burst");
  root.set_position(at);
  root.add<SparkBurst>().look = look;
  if (look.light > 0) {
    SceneObject& light = scene.create("Light", &root);
    Shape& s = light.add<Shape>();
    s.shape = "sphere";
    s.colour = glm::mix(look.colour, Vec3(1.0f), 0.5f);
    s.glow = 1.0f;
    s.size = Vec3(look.light);
    light.set_local_scale(Vec3(0.0f));
  }
  for (int i = 0; i < look.sparks; ++i) {
    SceneObject& spark = scene.create("Spark" + std::to_string(i), &root);
    Shape& s = spark.add<Shape>();
    s.colour = look.colour;
    s.glow = 1.0f;
    s.size = Vec3(0.12f, 0.12f, 0.35f);
  }
  scene.destroy_after(root, look.seconds);
  return root;
}

void SparkBurst::on_frame() {
  age_ += runtime().clock().delta();
  const float t = static_cast<float>(age_);
  const float left = std::max(0.0f, 1.0f - t / std::max(look.seconds, 1e-3f));
  int i = 0;
  for (SceneObject* child : object().children()) {
    if (child->name() == "Light") {
      const float swell = t < kLightSeconds ? std::sin(std::numbers::pi_v<float> * t / kLightSeconds) : 0.0f;
      child->set_local_scale(Vec3(swell));
      continue;
    }
    const Vec3 v = spark_velocity(i++, look.sparks, look.speed);
    child->set_local_position(v * t + Vec3(0, -0.5f * kGravity * t * t, 0));
    // Each spark points along its flight, so it streaks.
    const Vec3 now = v + Vec3(0, -kGravity * t, 0);
    if (glm::length(now) > 1e-3f) child->set_local_rotation(glm::quatLookAtLH(glm::normalize(now), kUp));
    child->set_local_scale(Vec3(left));
  }
}

IRON_COMPONENT(SparkBurst);

}  // namespace iron
