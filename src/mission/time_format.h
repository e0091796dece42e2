// The mission timer's text: minutes and seconds, with hours in front from one hour on.
#pragma once

#include <string>

namespace game {

/// `value` in decimal with a "0" in front below 10 ("07", "42", "123"); negative counts as 0.
std::string double_digit(int value);

/// "MM:SS" below an hour and "HH:MM:SS" from one hour on, each part truncated to whole units
/// (90 → "01:30", 59.5 → "00:59", 3700 → "01:01:40"). Any negative time reads "00:00:00".
std::string clock_text(float seconds);

}  // namespace game
