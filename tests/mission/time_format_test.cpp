/*
 * Checks how a number of seconds becomes clock text and how one part of it is padded, calling the
 * functions directly without a scene, first with ordinary values and then at the limits of float
 * and int.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mission/time_format.h"
#include "mission/vGameController.h"

namespace {

TEST(TimeFormat, ClockTextTruncatesEachPartAndAddsHoursFromOneHourOn) {
  struct Case {
    float seconds;
    const char* text;
  };
  // 3700 s is 1 h, 1 min and 40 s. Negative times take the long form, so -0.4 gives 00:00:00 where
  // 0.4 gives 00:00.
  for (const Case& c : {Case{90, "01:30"}, Case{59.5f, "00:59"}, Case{0.4f, "00:00"}, Case{0, "00:00"},
                        Case{605, "10:05"}, Case{60, "01:00"}, Case{3599.9f, "59:59"}, Case{3600, "01:00:00"},
                        Case{3700, "01:01:40"}, Case{36000, "10:00:00"}, Case{-0.4f, "00:00:00"},
                        Case{-90, "00:00:00"}, Case{-3700, "00:00:00"}})
    EXPECT_EQ(game::clock_text(c.seconds), c.text) << c.seconds << " s";
}

TEST(TimeFormat, ClockTextStaysWellFormedForTimesNoTimerShouldShow) {
  // Scene data is not checked: a huge or broken mission time must still give a text, not a crash.
  EXPECT_EQ(game::clock_text(std::numeric_limits<float>::quiet_NaN()), "00:00:00");
  EXPECT_EQ(game::clock_text(-std::numeric_limits<float>::infinity()), "00:00:00");
  // The largest float is far beyond int, and converting it unclamped would be undefined. Only the
  // hours, before the first colon, are compared.
  const std::string huge = game::clock_text(std::numeric_limits<float>::max());
  EXPECT_EQ(huge.substr(0, huge.find(':')), std::to_string(std::numeric_limits<int>::max()));
}

TEST(TimeFormat, DoubleDigitPadsBelowTenAndClampsNegatives) {
  struct Case {
    int value;
    const char* text;
  };
  for (const Case& c : {Case{0, "00"}, Case{7, "07"}, Case{9, "09"}, Case{10, "10"}, Case{59, "59"},
                        Case{123, "123"}, Case{-1, "00"}, Case{std::numeric_limits<int>::min(), "00"}}) {
    EXPECT_EQ(game::double_digit(c.value), c.text) << c.value;
    EXPECT_EQ(game::vGameController::doubleDigitFormat(c.value), c.text) << c.value;
  }
}

}  // namespace
