// The browser build's from_chars for floating point must read every text as the standard one does:
// settings, stored values and console numbers go through it there.
#include "platform/libcxx_compat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Reads one text with both functions and compares the error code, the place where reading stopped
// and the value. Both results start at -7, which no listed text spells, so a success that wrote
// nothing would show.
template <class T>
void expect_same_as_standard(const std::string& text) {
  SCOPED_TRACE("\"" + text + "\"");
  T expected = T(-7), got = T(-7);
  const char* first = text.data();
  const char* last = first + text.size();
  const auto want = std::from_chars(first, last, expected);
  const auto have = iron::compat::from_chars(first, last, got);
  EXPECT_EQ(have.ec, want.ec);
  EXPECT_EQ(have.ptr - first, want.ptr - first);
  if (want.ec == std::errc{}) {
    // NaN has many bit patterns, so only being NaN counts. Other values must match bit for bit:
    // "-0x10" reads as -0 up to the x, and == would accept +0 for it.
    if (std::isnan(expected)) EXPECT_TRUE(std::isnan(got));
    else EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got << " != " << expected;
  } else {
    EXPECT_EQ(got, T(-7)) << "a failed read leaves the value alone";
  }
}

// Some texts part the two types: 3.5e38 fits a double but exceeds the largest float.
const char* const kTexts[] = {
    "1.5", "-2.25e3", "0.1", ".5", "5.", "60", "1e", "1e+", "12abc", "3.4e38", "3.5e38", "1e400", "-1e400",
    "1e-400", "1e-40", "0x1p3", "-0x10", "inf", "-infinity", "nan", "", "-", "+1", " 1", "abc", "1,5", "9007199254740993",
};

TEST(LibcxxCompat, FromCharsReadsDoublesAsTheStandardOneDoes) {
  for (const char* text : kTexts) expect_same_as_standard<double>(text);
}

TEST(LibcxxCompat, FromCharsReadsFloatsAsTheStandardOneDoes) {
  for (const char* text : kTexts) expect_same_as_standard<float>(text);
}

}  // namespace
