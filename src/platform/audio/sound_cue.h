// One-off sounds of things that happen: a step, a blow, a click. Fire and forget: the cue plays
// its clip once on a voice of its own and needs no scene object. Without a sound device (headless
// runs) nothing is heard.
#pragma once

#include <optional>
#include <string_view>

#include "platform/math.h"

namespace iron {

class Runtime;

/// Plays `clip` once, heard from world position `at` (distance and direction from the listener),
/// or without a place as part of the interface, at `volume` (0 … 1).
void play_cue(Runtime& runtime, std::string_view clip, std::optional<Vec3> at = std::nullopt, float volume = 1.0f);

}  // namespace iron
