#include "platform/render/camera.h"

#include "platform/scene.h"

namespace iron {

void Camera::declare(Fields<Camera>& f) {
  IRON_FIELDS(f, fov, near, far, priority);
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
