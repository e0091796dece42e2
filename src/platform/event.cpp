#include "platform/event.h"

#include "platform/component.h"

namespace iron {

void Event::invoke() const {
  // Copy: a listener may load a scene or destroy objects that own this event.
  auto listeners = listeners_;
  for (auto& l : listeners)
    if (Component* c = l.target.get()) l.operation->call(*c, l.argument);
}

}  // namespace iron
