#include "mission/MiniMap.h"

#include <algorithm>

#include "kits/character/enemy_ai.h"
#include "mission/MapMarker.h"
#include "platform/scene.h"
#include "platform/runtime.h"
#include "platform/ui/layout.h"
#include "shared/attempt.h"

namespace game {

namespace {

/// Puts `dot` at `world` on the map, or hides it when there is nothing for it to show.
void place(const MiniMap& map, const iron::ObjRef& dot, const iron::Vec3* world, const iron::UiRect& frame) {
  if (!dot) return;
  auto* rect = dot->get<iron::UiRect>();
  const bool shown = world && rect;
  dot->set_active(shown);
  if (!shown) return;
  const iron::Vec3 at = map.to_map(*world, frame.width, frame.height);
  rect->x = at.x - rect->width / 2;
  rect->y = at.y - rect->height / 2;
}

/// Fills `dots` with `points` in order; dots left over are hidden.
void place_all(const MiniMap& map, const std::vector<iron::ObjRef>& dots, const std::vector<iron::Vec3>& points,
               const iron::UiRect& frame) {
  for (std::size_t i = 0; i < dots.size(); ++i) place(map, dots[i], i < points.size() ? &points[i] : nullptr, frame);
}

}  // namespace

void MiniMap::declare(iron::Fields<MiniMap>& f) {
  f.field("hero_dot", &MiniMap::hero_dot)
      .field("heading_dot", &MiniMap::heading_dot)
      .field("headingReach", &MiniMap::heading_reach)
      .field("legend", &MiniMap::legend)
      .field("legendSeconds", &MiniMap::legend_seconds)
      .field("enemy_dots", &MiniMap::enemy_dots)
      .field("key_dots", &MiniMap::key_dots)
      .field("zone_dots", &MiniMap::zone_dots)
      .field("worldMinX", &MiniMap::world_min_x)
      .field("worldMinZ", &MiniMap::world_min_z)
      .field("worldSize", &MiniMap::world_size);
}

iron::Vec3 MiniMap::to_map(iron::Vec3 world, float map_width, float map_height) const {
  const float u = (world.x - world_min_x) / world_size;
  const float v = (world.z - world_min_z) / world_size;
  return {u * map_width, (1.0f - v) * map_height, 0.0f};
}

template <class T>
const std::vector<const T*>& MiniMap::InSceneOrder<T>::of(const iron::Scene& scene) {
  // The scene's list keeps no order; in scene order each dot keeps standing for the same thing.
  if (const std::uint64_t now = scene.live_changes<T>(); now != changes) {
    changes = now;
    list.clear();
    for (const T& c : scene.live<T>()) list.push_back(&c);
    std::sort(list.begin(), list.end(), [](const T* a, const T* b) { return a->object().serial() < b->object().serial(); });
  }
  return list;
}

void MiniMap::on_after_frame() {
  const auto* frame = object().get<iron::UiRect>();
  if (!frame) return;
  next_.width = frame->width;
  next_.height = frame->height;
  // The hero on foot, or its car form while it drives.
  iron::SceneObject* hero = scene().find_with_tag("Player");
  if (!hero) hero = scene().find_with_tag("PlayerCar");
  next_.hero = hero ? std::optional(hero->position()) : std::nullopt;
  next_.heading.reset();
  if (hero) {
    // Ahead of the hero's mark: east is right on the map, north (+z) up.
    iron::Vec3 f = hero->forward();
    f.y = 0;
    if (glm::length(f) > 1e-4f) {
      const iron::Vec3 on_map = heading_reach * glm::normalize(f) * (world_size / frame->width);
      next_.heading = hero->position() + on_map;
    }
  }
  show_legend();
  next_.enemies.clear();
  for (const kit::EnemyAI* e : enemies_.of(scene()))
    if (!e->dead && e->health > 0) next_.enemies.push_back(e->object().position());
  next_.keys.clear();
  next_.zones.clear();
  for (const MapMarker* m : markers_.of(scene()))
    (m->kind == "key" ? next_.keys : next_.zones).push_back(m->object().position());
  // While nothing on the map moved (a still fight, a pause) the dots stay as they were placed.
  if (next_ == shown_) return;
  std::swap(shown_, next_);
  place_dots(*frame);
}

void MiniMap::show_legend() {
  if (!legend) return;
  // Game time while the mission clock runs, so the seconds are of play; the briefing, a story or
  // a pause neither shows it nor counts.
  struct LegendShown {
    float seconds = 0;
  };
  float& shown = runtime().run_wide<LegendShown>().seconds;
  const bool playing = attempt(runtime()).time_run;
  if (playing) shown += runtime().clock().delta();
  legend->set_active(playing && shown < legend_seconds);
}

void MiniMap::place_dots(const iron::UiRect& frame) {
  place(*this, hero_dot, shown_.hero ? &*shown_.hero : nullptr, frame);
  place(*this, heading_dot, shown_.heading ? &*shown_.heading : nullptr, frame);
  place_all(*this, enemy_dots, shown_.enemies, frame);
  place_all(*this, key_dots, shown_.keys, frame);
  place_all(*this, zone_dots, shown_.zones, frame);
}

IRON_COMPONENT(MiniMap);

}  // namespace game
