// The game's sounds, made from a few notes at start-up instead of shipped sound files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace iron {

/// Mono samples of the named clip at `rate` Hz (−32768 … 32767). A name without a recipe gives
/// the soft default blip. Looping clips (the music) end where they begin, at silence.
std::vector<std::int16_t> synth_clip(std::string_view name, int rate);

/// The clip names that have their own recipe.
std::vector<std::string> clip_names();

}  // namespace iron
