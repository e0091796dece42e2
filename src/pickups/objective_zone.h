// What the one-shot objective zones share: they react to the hero (tag "Player") only, and the two
// bottles act alike, each on its own power button.
#pragma once

#include "platform/component.h"
#include "platform/physics/collider.h"

namespace game {

inline bool is_hero(const iron::Collider& other) { return other.object().tag() == "Player"; }

/// A bottle touched by `other`: for the hero, the pickup cue, `power` (a power button, inactive
/// until then) shown again and the bottle's object removed 0.01 s later; anything else is ignored.
void take_bottle(iron::Component& bottle, const iron::Collider& other, const iron::ObjRef& power);

}  // namespace game
