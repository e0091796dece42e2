// What the one-shot objective zones share: they react to the hero (tag "Player") only.
#pragma once

#include "platform/physics/collider.h"

namespace game {

inline bool is_hero(const iron::Collider& other) { return other.object().tag() == "Player"; }

}  // namespace game
