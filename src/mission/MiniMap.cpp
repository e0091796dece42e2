#include "mission/MiniMap.h"

#include <algorithm>
#include <functional>

#include "kits/character/enemy_ai.h"
#include "mission/MapMarker.h"
#include "platform/scene.h"
#include "platform/ui/layout.h"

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

/// Where the live components of T that `shown` accepts are, in scene order (the scene's list of
/// them keeps none), so each dot keeps standing for the same thing from frame to frame.
template <class T, class Shown>
std::vector<iron::Vec3> places_of(const iron::Scene& scene, Shown shown) {
  std::vector<const T*> found;
  for (const T& c : scene.live<T>())
    if (shown(c)) found.push_back(&c);
  std::sort(found.begin(), found.end(),
            [](const T* a, const T* b) { return a->object().serial() < b->object().serial(); });
  std::vector<iron::Vec3> places;
  for (const T* c : found) places.push_back(c->object().position());
  return places;
}

/// Fills `dots` with `points` in order; dots left over are hidden.
void place_all(const MiniMap& map, const std::vector<iron::ObjRef>& dots, const std::vector<iron::Vec3>& points,
               const iron::UiRect& frame) {
  for (std::size_t i = 0; i < dots.size(); ++i) place(map, dots[i], i < points.size() ? &points[i] : nullptr, frame);
}

}  // namespace

void MiniMap::declare(iron::Fields<MiniMap>& f) {
  f.field("hero_dot", &MiniMap::hero_dot)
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

void MiniMap::on_after_frame() {
  const auto* frame = object().get<iron::UiRect>();
  if (!frame) return;
  // The hero on foot, or its car form while it drives.
  iron::SceneObject* hero = scene().find_with_tag("Player");
  if (!hero) hero = scene().find_with_tag("PlayerCar");
  const iron::Vec3 hero_at = hero ? hero->position() : iron::Vec3(0.0f);
  place(*this, hero_dot, hero ? &hero_at : nullptr, *frame);
  const auto living = [](const kit::EnemyAI& e) { return !e.dead && e.health > 0; };
  const auto is_key = [](const MapMarker& m) { return m.kind == "key"; };
  place_all(*this, enemy_dots, places_of<kit::EnemyAI>(scene(), living), *frame);
  place_all(*this, key_dots, places_of<MapMarker>(scene(), is_key), *frame);
  place_all(*this, zone_dots, places_of<MapMarker>(scene(), std::not_fn(is_key)), *frame);
}

IRON_COMPONENT(MiniMap);

}  // namespace game
