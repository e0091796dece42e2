#include "platform/render/world_sight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/physics/line_of_sight.h"
#include "platform/render/camera.h"
#include "platform/render/shape.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace iron {

namespace {

template <class Visit>
void each_live_shape(const SceneObject& o, const Visit& visit) {
  if (!o.active_in_hierarchy()) return;
  if (const Shape* s = o.get<Shape>(); s && s->is_live()) visit(o, *s);
  for (const SceneObject* child : o.children()) each_live_shape(*child, visit);
}

/// The corners of the box that holds the shape, in world space; corner i has +x when bit 0 is set,
/// +y for bit 1, +z for bit 2.
std::array<Vec3, 8> corners(const SceneObject& o, const Shape& s) {
  const auto kind = shape_kind_named(s.shape).value_or(ShapeKind::kBox);
  // The unit shapes' half extents: a capsule is 2 m tall, a plane flat.
  const Vec3 unit(0.5f, kind == ShapeKind::kCapsule ? 1.0f : kind == ShapeKind::kPlane ? 0.0f : 0.5f, 0.5f);
  const Vec3 scale = o.lossy_scale(), half = s.size * unit;
  std::array<Vec3, 8> out;
  for (int i = 0; i < 8; ++i) {
    const Vec3 local = s.offset + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    out[i] = o.position() + o.rotation() * (local * scale);
  }
  return out;
}

/// Whether a box with these corners in clip space lies wholly outside one plane of the view.
bool outside_view(const std::array<glm::vec4, 8>& clip) {
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f})
      if (std::all_of(clip.begin(), clip.end(), [&](const glm::vec4& c) { return side * c[axis] > c.w; })) return true;
  return false;
}

}  // namespace

bool has_drawn_shape(const SceneObject& object) {
  bool any = false;
  each_live_shape(object, [&](const SceneObject&, const Shape&) { any = true; });
  return any;
}

WorldSight world_sight(Scene& scene, const UiScreen& screen, const SceneObject& object) {
  WorldSight sight;
  const Camera* camera = active_camera(scene);
  if (!camera) return sight;
  const SceneObject& eye_object = camera->object();
  const Vec3 eye = eye_object.position();
  const Quat turn = eye_object.rotation();
  // As the renderer sets it up: a left-handed frame looking along +z.
  const glm::mat4 view = glm::lookAtLH(eye, eye + turn * kForward, turn * kUp);
  const float fov = glm::radians(std::clamp(camera->fov, 1.0f, 179.0f));
  const float near = std::max(camera->near, 0.01f);
  const glm::mat4 view_projection =
      glm::perspectiveLH_NO(fov, screen.area.w / screen.area.h, near, std::max(camera->far, near + 0.01f)) * view;

  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  Vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  bool in_view = false;
  each_live_shape(object, [&](const SceneObject& o, const Shape& s) {
    const std::array<Vec3, 8> world = corners(o, s);
    std::array<glm::vec4, 8> clip;
    for (int i = 0; i < 8; ++i) {
      clip[i] = view_projection * glm::vec4(world[i], 1.0f);
      low = glm::min(low, world[i]);
      high = glm::max(high, world[i]);
    }
    if (outside_view(clip)) return;
    in_view = true;
    // The box's outline on screen: its corners in front of the eye, and where its edges pass the
    // near plane, so a box reaching behind the eye still has its visible part.
    std::vector<glm::vec4> points;
    for (int i = 0; i < 8; ++i) {
      if (clip[i].w >= near) points.push_back(clip[i]);
      for (int bit = 1; bit < 8; bit <<= 1) {
        const int j = i | bit;
        if (j == i || (clip[i].w >= near) == (clip[j].w >= near)) continue;
        points.push_back(glm::mix(clip[i], clip[j], (near - clip[i].w) / (clip[j].w - clip[i].w)));
      }
    }
    for (const glm::vec4& p : points) {
      const float x = screen.area.x + (p.x / p.w + 1) / 2 * screen.area.w;
      const float y = screen.area.y + (1 - p.y / p.w) / 2 * screen.area.h;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  });
  if (in_view) {
    const UiBox& a = screen.area;
    x0 = std::clamp(x0, a.x, a.x + a.w), x1 = std::clamp(x1, a.x, a.x + a.w);
    y0 = std::clamp(y0, a.y, a.y + a.h), y1 = std::clamp(y1, a.y, a.y + a.h);
    sight.box = {x0, y0, x1 - x0, y1 - y0};
  }
  if (low.x > high.x) return sight;  // no shape at all

  sight.covered_by = static_in_way(scene.runtime().physics(), eye, (low + high) * 0.5f, &object);
  sight.drawn = in_view && !sight.covered_by;
  return sight;
}

}  // namespace iron
