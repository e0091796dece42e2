// Notifications whose subscriptions end with the subscribing object.
#pragma once

#include <functional>
#include <vector>

#include "platform/ref.h"

namespace iron {

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  /// `owner` is the life token of the subscriber's object; the handler is dropped once it dies.
  void connect(LifeTokenPtr owner, Handler handler) {
    slots_.push_back({std::move(owner), std::move(handler)});
  }

  void emit(Args... args) {
    std::erase_if(slots_, [](const Slot& s) { return !s.owner->alive; });
    // Handlers may subscribe further; iterate a copy so they run only from the next emit on.
    auto slots = slots_;
    for (auto& s : slots)
      if (s.owner->alive) s.handler(args...);
  }

  std::size_t size() const { return slots_.size(); }

 private:
  struct Slot {
    LifeTokenPtr owner;
    Handler handler;
  };
  std::vector<Slot> slots_;
};

}  // namespace iron
