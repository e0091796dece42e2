#include "mission/TargetMarker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kits/character/enemy_ai.h"
#include "mission/MapMarker.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"
#include "shared/attempt.h"

namespace game {

namespace {
constexpr float kScreenW = iron::kReferenceWidth, kScreenH = iron::kReferenceHeight;  // the camera's view
}  // namespace

std::optional<iron::Vec3> TargetMarker::target(iron::Vec3 hero) const {
  const Attempt& a = attempt(runtime());
  if (!a.time_run || a.Mission) return std::nullopt;
  std::optional<iron::Vec3> best;
  if (a.kill < a.enemies_count) {
    float nearest = 0;
    for (const kit::EnemyAI& e : scene().live<kit::EnemyAI>()) {
      if (e.dead || e.health <= 0 || e.object().tag() != "Enemy") continue;
      const float d = glm::distance(e.object().position(), hero);
      if (!best || d < nearest) {
        nearest = d;
        best = e.object().position();
      }
    }
    return best;
  }
  if (!a.needs_key || a.key) return std::nullopt;
  for (const MapMarker& m : scene().live<MapMarker>())
    if (m.kind == "key") return m.object().position();
  return std::nullopt;
}

void TargetMarker::on_after_frame() {
  auto* rect = object().get<iron::UiRect>();
  auto* text = object().get<iron::Text>();
  if (!rect || !text) return;
  iron::SceneObject* hero = scene().find_with_tag("Player");
  if (!hero) hero = scene().find_with_tag("PlayerCar");
  const iron::Camera* camera = iron::active_camera(scene());
  const std::optional<iron::Vec3> goal = hero ? target(hero->position()) : std::nullopt;
  text->set_enabled(goal && camera);
  if (!goal || !camera) return;

  // Into the camera's frame: +x right, +y up, +z ahead (the renderer's left-handed view).
  const iron::SceneObject& eye = camera->object();
  const iron::Vec3 v = glm::inverse(eye.rotation()) * (*goal + iron::kUp * 1.5f - eye.position());
  const float tan_y = std::tan(glm::radians(std::clamp(camera->fov, 1.0f, 179.0f)) / 2);
  const float tan_x = tan_y * kScreenW / kScreenH;
  // Where the target shows on the reference screen; behind the camera its side is the other way
  // round, and straight behind counts as below.
  const float depth = std::max(std::abs(v.z), 0.01f);
  float nx = v.x / depth / tan_x, ny = v.y / depth / tan_y;
  if (v.z <= 0) {
    nx = -nx;
    ny = -std::abs(ny) - 4;
  }
  const float wanted_x = kScreenW / 2 * (1 + nx), wanted_y = kScreenH / 2 * (1 - ny) - (v.z > 0 ? lift : 0);
  // Kept to the free middle: a target outside it is pointed at from the edge on its side.
  const float cx = (area_left + area_right) / 2, cy = (area_top + area_bottom) / 2;
  const float dx = wanted_x - cx, dy = wanted_y - cy;
  const float half_w = (area_right - area_left) / 2, half_h = (area_bottom - area_top) / 2;
  const float reach = std::max({std::abs(dx) / half_w, std::abs(dy) / half_h, 1.0f});
  const float distance = glm::distance(*goal, hero->position());
  // A target in view is marked where it is, as near as the free middle allows; only one out of
  // view gets the arrow to its side.
  const bool in_view = v.z > 0 && std::abs(nx) < 1 && std::abs(ny) < 1;
  if (in_view && distance < close) {
    text->set_enabled(false);
    return;
  }
  std::string label = std::to_string(static_cast<int>(std::lround(distance))) + " m";
  if (reach > 1 && !in_view) {
    if (std::abs(dx) / half_w >= std::abs(dy) / half_h) label = dx > 0 ? label + " >" : "< " + label;
    else label = dy < 0 ? "^ " + label : "v " + label;
  }
  text->text = label;
  rect->anchor = "top_left";
  rect->x = cx + dx / reach - rect->width / 2;
  rect->y = cy + dy / reach - rect->height / 2;
}

IRON_COMPONENT(TargetMarker);

}  // namespace game
