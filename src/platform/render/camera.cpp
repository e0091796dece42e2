#include "platform/render/camera.h"

#include "platform/scene.h"

namespace iron {

void Camera::declare(Fields<Camera>& f) {
  IRON_FIELDS(f, fov, near, far, priority);
}
IRON_COMPONENT(Camera);

const Camera* active_camera(const Scene& scene) {
  const Camera* best = nullptr;
  for (auto& o : scene.objects()) {
    if (!o->active_in_hierarchy()) continue;
    for (auto& c : o->components()) {
      auto* cam = dynamic_cast<const Camera*>(c.get());
      if (cam && cam->enabled() && (!best || cam->priority > best->priority)) best = cam;
    }
  }
  return best;
}

}  // namespace iron
