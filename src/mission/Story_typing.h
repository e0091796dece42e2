// Typing a text out letter by letter, shared by the mission briefing and the story popup.
#pragma once

#include <functional>
#include <string>

#include "platform/sequence.h"
#include "platform/ui/widgets.h"

namespace game {

/// Appends `text` to `target` one letter (one UTF-8 character) at a time, calls `on_letter` after
/// each and then waits `pause` seconds of game time. Ends after the last letter's wait; letters
/// meant for a text that has gone are dropped.
iron::Sequence type_out(iron::Ref<iron::Text> target, std::string text, float pause, std::function<void()> on_letter);

}  // namespace game
