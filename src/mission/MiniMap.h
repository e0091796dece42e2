// The minimap: a north-up map of the city's streets (drawn by the scene under this object) with a
// dot for the hero and a mark for the way it faces, for every living enemy, for the mission's key
// and for its zones, and a legend at first. Dots are children laid out on this object's rectangle;
// unused ones are hidden.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace iron {
class UiRect;
}
namespace kit {
class EnemyAI;
}

namespace game {

class MapMarker;

class MiniMap : public iron::Component {
 public:
  // Set in the scene: the dots, children of this object with a UiRect anchored top left. The
  // hero's mark is drawn under the others, so it hides none of them; a smaller mark ahead of it
  // shows which way the hero faces.
  iron::ObjRef hero_dot;
  iron::ObjRef heading_dot;
  /// Reference pixels from the hero's mark to the heading mark.
  float heading_reach = 10.0f;
  /// Set in the scene: what the colours mean, shown during the run's first `legend_seconds` of
  /// play (while the mission clock runs).
  iron::ObjRef legend;
  float legend_seconds = 15.0f;
  std::vector<iron::ObjRef> enemy_dots;
  std::vector<iron::ObjRef> key_dots;
  std::vector<iron::ObjRef> zone_dots;
  /// The world square shown: its corner of least x and z (metres) and its side.
  float world_min_x = -120.0f;
  float world_min_z = -120.0f;
  float world_size = 240.0f;

  void on_after_frame() override;
  static void declare(iron::Fields<MiniMap>& f);

  /// Where a world position shows on the map, in reference pixels from its top-left corner;
  /// north (+z) is up. `map_width` × `map_height` is the map's size.
  iron::Vec3 to_map(iron::Vec3 world, float map_width, float map_height) const;

 private:
  /// What the dots show: the map's size and the world points they mark.
  struct Marks {
    float width = -1, height = -1;  // none shown yet
    std::optional<iron::Vec3> hero, heading;
    std::vector<iron::Vec3> enemies, keys, zones;
    bool operator==(const Marks&) const = default;
  };
  /// Live components of one kind in scene order, sorted again only when one went live or stopped.
  template <class T>
  struct InSceneOrder {
    std::uint64_t changes = ~std::uint64_t{0};
    std::vector<const T*> list;
    const std::vector<const T*>& of(const iron::Scene& scene);
  };
  /// Places the dots as `shown_` says, on the map's rectangle `frame`.
  void place_dots(const iron::UiRect& frame);
  /// Shows the legend while the run's first seconds of play on a map last.
  void show_legend();

  InSceneOrder<kit::EnemyAI> enemies_;
  InSceneOrder<MapMarker> markers_;
  Marks shown_, next_;
};

}  // namespace game
