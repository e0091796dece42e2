// An animation controller: a set of named states, one of them current.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"

namespace iron {

class Animator : public Component {
 public:
  /// The states this controller has (from the scene data); the first is the start state.
  std::vector<std::string> states;

  /// Switches to `state` and restarts it. A name that isn't one of `states` is logged and ignored.
  void play(const std::string& state);
  const std::string& current() const { return current_; }
  /// Game seconds since the current state (re)started.
  double state_time() const;

  void on_created() override;
  static void declare(Fields<Animator>& f);

 private:
  std::string current_;
  double started_at_ = 0.0;
};

}  // namespace iron
