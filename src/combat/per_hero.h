// The selected hero's index and the per-hero lists of the play scene that it indexes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime.h"
#include "platform/settings_store.h"

namespace game {

/// "CurrentItemInPlay", 0 when unset.
inline std::int32_t hero_index(iron::Runtime& runtime) { return runtime.store().get_int("CurrentItemInPlay", 0); }

/// list[index], or an empty entry when the scene's list is too short for the index.
template <class T>
T entry_for(const std::vector<T>& list, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[index] : T{};
}

}  // namespace game
