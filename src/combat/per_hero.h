// The selected hero's index and the per-hero lists of the play scene that it indexes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime.h"
#include "platform/settings_store.h"

namespace game {

/// "CurrentItemInPlay" as stored, 0 when unset; a hand-edited or older store may hold any number.
inline std::int32_t stored_hero(iron::Runtime& runtime) { return runtime.store().get_int("CurrentItemInPlay", 0); }

/// The hero in play among a roster of `heroes`: the stored hero, or the first hero (0) when the
/// stored number names none of them, so such a store plays the first hero in every part of the
/// scene alike.
inline std::int32_t hero_index(iron::Runtime& runtime, std::size_t heroes) {
  const std::int32_t stored = stored_hero(runtime);
  return stored >= 0 && static_cast<std::size_t>(stored) < heroes ? stored : 0;
}

/// list[index], or an empty entry when the scene's list is too short for the index.
template <class T>
T entry_for(const std::vector<T>& list, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[index] : T{};
}

}  // namespace game
