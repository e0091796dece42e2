/*
 * Judges a URL by its prefix and its single bytes, without parsing host or path.
 */
#include "platform/device.h"

#include <algorithm>
#include <cctype>

namespace iron {

bool is_web_url(std::string_view url) {
  auto starts_with_ci = [&](std::string_view prefix) {
    return url.size() > prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), url.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
  };
  if (!starts_with_ci("http://") && !starts_with_ci("https://")) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Where char is signed, a byte such as 0x80 would be negative and count as a control
    // character.
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

}  // namespace iron
