// What the browser toolchain's older C++ library (libc++ 13) lacks of C++20 and the game uses:
// <coroutine>, which it has only as <experimental/coroutine>, and std::from_chars for floating
// point. Everywhere else this header only includes <coroutine> and <charconv>. The browser build
// includes it in every source; sources that use coroutines include it in place of <coroutine>.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

namespace iron::compat {

/// std::from_chars for a double in chars_format::general: the C library's strtod, held to what
/// from_chars accepts (no leading space or '+', no hexadecimal). The game never changes the C
/// locale, so '.' is the decimal point, as from_chars requires.
inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
  if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first)))
    return {first, std::errc::invalid_argument};
  const char* digits = first + (*first == '-');
  // "0x1p3" reads as 0 followed by other text, as from_chars reads it.
  if (last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) last = digits + 1;
  const std::string text(first, last);  // strtod needs the end marked
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc{}};
}

/// The same for a float.
inline std::from_chars_result from_chars(const char* first, const char* last, float& value) {
  double wide = 0;
  const auto result = from_chars(first, last, wide);
  if (result.ec != std::errc{}) return result;
  if (std::isfinite(wide) && std::fabs(wide) > 3.4028234663852886e38) return {result.ptr, std::errc::result_out_of_range};
  value = static_cast<float>(wide);
  return result;
}

}  // namespace iron::compat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return iron::compat::from_chars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return iron::compat::from_chars(first, last, value);
}
}  // namespace std
#endif
