#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime.h"
#include "platform/scene.h"

namespace iron {

void Camera::declare(Fields<Camera>& f) {
  IRON_FIELDS(f, fov, near, far, priority).field("blendIn", &Camera::blend_in);
}

void Camera::shake(float strength) {
  const double now = runtime().clock().game_time();
  const double t = now - shake_started_;
  const float left = shake_started_ >= 0 && t < kShakeSeconds ? shake_strength_ * float(1 - t / kShakeSeconds) : 0;
  shake_strength_ = std::max(strength, left);
  shake_started_ = now;
}

Vec3 Camera::shake_offset(double now) const {
  const double t = now - shake_started_;
  if (shake_started_ < 0 || t < 0 || t >= kShakeSeconds || shake_strength_ <= 0) return Vec3(0.0f);
  const float fade = float(1 - t / kShakeSeconds);
  // Three unrelated wobbles, fast enough to read as a jolt rather than a sway.
  const float a = shake_strength_ * fade * fade;
  return a * Vec3(std::sin(t * 71.0), std::sin(t * 89.0 + 1.3), std::sin(t * 53.0 + 2.1) * 0.5f);
}

void shake_view(Scene& scene, float strength) {
  if (auto* camera = const_cast<Camera*>(active_camera(scene))) camera->shake(strength);
}
IRON_COMPONENT(Camera);

const Camera* active_camera(const Scene& scene) {
  const Camera* best = nullptr;
  // The first of equal priorities in scene order, whatever order the live list is in.
  for (const Camera& cam : scene.live<Camera>())
    if (!best || cam.priority > best->priority ||
        (cam.priority == best->priority && cam.object().serial() < best->object().serial()))
      best = &cam;
  return best;
}

}  // namespace iron
