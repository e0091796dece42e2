/*
 * Turns the text of the window settings into checked values. read_window_settings starts from the
 * defaults and walks the entries in order, so a later good entry overwrites an earlier one. A size
 * goes through parse_window_size, which accepts or refuses width and height together, so a bad
 * half never changes the other.
 */
#include "app/window_settings.h"

#include <charconv>
#include <tuple>

#include "platform/render/graphics_quality.h"

namespace app {

namespace {

// The number must fill the whole text: "720p" stops short of the end and "99999999999" overflows
// int, so both give nothing. "-5" does parse and is left to the caller's range check.
std::optional<int> whole_number(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '+') return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::pair<int, int>> parse_window_size(std::string_view text, std::string& why) {
  // Splits at the first 'x', so "1280x720x2" leaves "720x2" as the height, which whole_number
  // refuses.
  const auto x = text.find('x');
  const auto w = x == std::string_view::npos ? std::nullopt : whole_number(text.substr(0, x));
  const auto h = x == std::string_view::npos ? std::nullopt : whole_number(text.substr(x + 1));
  if (w && h && *w >= kMinWindowWidth && *w <= kMaxWindowWidth && *h >= kMinWindowHeight && *h <= kMaxWindowHeight)
    return std::pair(*w, *h);
  why = "must be <width>x<height> from " + std::to_string(kMinWindowWidth) + "x" + std::to_string(kMinWindowHeight) +
        " to " + std::to_string(kMaxWindowWidth) + "x" + std::to_string(kMaxWindowHeight) + ", not " + std::string(text);
  return std::nullopt;
}

WindowSettings read_window_settings(const Settings& settings, std::ostream& diagnostics) {
  WindowSettings window;
  for (const auto& [key, value] : settings) {
    // Fresh for each entry; otherwise one bad value's message would be reported again for every
    // key after it.
    std::string why;
    if (key == "window.size") {
      if (const auto size = parse_window_size(value, why)) std::tie(window.width, window.height) = *size;
    } else if (key == "window.fullscreen" || key == "window.vsync") {
      if (const auto on = iron::parse_switch(value, why)) (key == "window.vsync" ? window.vsync : window.fullscreen) = *on;
    }
    if (!why.empty()) diagnostics << "ironpolis: ignoring setting '" << key << "': " << why << '\n';
  }
  return window;
}

}  // namespace app
