#include "mission/MapMarker.h"

namespace game {

IRON_COMPONENT(MapMarker);

}  // namespace game
