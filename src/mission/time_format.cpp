#include "mission/time_format.h"

#include <climits>
#include <cmath>

namespace game {

namespace {
// The parts are floored doubles; a negative or not-a-number part counts as 0, and an absurdly long
// time saturates instead of overflowing the int.
int whole(double part) {
  if (!(part > 0)) return 0;
  return part >= INT_MAX ? INT_MAX : static_cast<int>(part);
}
}  // namespace

std::string double_digit(int value) {
  if (value < 0) value = 0;
  std::string digits = std::to_string(value);
  if (value < 10) digits.insert(digits.begin(), '0');
  return digits;
}

std::string clock_text(float seconds) {
  const double s = seconds;
  // The parts are tested before clamping: a negative time has hours of -1, so it keeps an hours
  // part and reads "00:00:00" rather than "00:00".
  const double hours = std::floor(s / 3600);
  const double minutes = std::floor(std::fmod(s, 3600) / 60);
  const double rest = std::fmod(s, 60);
  std::string text;
  if (hours != 0) text.append(double_digit(whole(hours))).append(":");
  text.append(minutes > 0 ? double_digit(whole(minutes)) : "00");
  text.append(":").append(rest > 0 ? double_digit(whole(rest)) : "00");
  return text;
}

}  // namespace game
