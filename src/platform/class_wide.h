// Values with one instance per class for the whole process, kept across scene loads.
#pragma once

#include <functional>
#include <vector>

namespace iron {

namespace detail {
std::vector<std::function<void()>>& class_wide_resetters();
}

/// A process-wide value with its initial value remembered, so tests can start from a fresh process state.
template <class T>
class ClassWide {
 public:
  explicit ClassWide(T initial) : value_(initial), initial_(initial) {
    detail::class_wide_resetters().push_back([this] { value_ = initial_; });
  }
  ClassWide(const ClassWide&) = delete;
  ClassWide& operator=(const ClassWide&) = delete;

  operator T() const { return value_; }
  ClassWide& operator=(T v) {
    value_ = v;
    return *this;
  }
  T get() const { return value_; }

 private:
  T value_;
  T initial_;
};

/// Puts every class-wide value back to its value at process start.
void reset_class_wide_values();

}  // namespace iron
