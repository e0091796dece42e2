// Marks an objective object for the minimap: the key, or a zone the mission places.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class MapMarker : public iron::Component {
 public:
  static constexpr bool kListed = true;  // the minimap places the live ones every frame
  /// "key" or "zone", set in the scene: which of the minimap's dots stands for it.
  std::string kind = "zone";
  static void declare(iron::Fields<MapMarker>& f) { f.field("kind", &MapMarker::kind); }
};

}  // namespace game
