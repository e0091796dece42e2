/*
 * Collects the reset callbacks that ClassWide constructors register and runs them in that order.
 */
#include "platform/class_wide.h"

namespace iron {

std::vector<std::function<void()>>& detail::class_wide_resetters() {
  // Built on first use, so a ClassWide global can register during static initialisation.
  static std::vector<std::function<void()>> resetters;
  return resetters;
}

void reset_class_wide_values() {
  for (auto& reset : detail::class_wide_resetters()) reset();
}

}  // namespace iron
