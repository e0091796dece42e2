// What the current mission attempt has reached, kept where every game folder can read it: the
// mission manager owns these flags, the hero and the pickups only read or raise them, and none of
// them has to include the mission manager for it.
#pragma once

#include "platform/class_wide.h"

namespace game::attempt {

/// The mission has been won; reset when an attempt starts.
inline iron::ClassWide<bool> won{false};
/// The mission's key object has been picked up; reset when an attempt starts.
inline iron::ClassWide<bool> key_taken{false};

}  // namespace game::attempt
