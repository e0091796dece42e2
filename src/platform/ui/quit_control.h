// Marks a control that ends the game (an Exit button, the first step of a path to one). Where the
// game cannot close itself (a page, which only the player closes) the control is never shown, so
// no path leads to a page with nothing on it.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace iron {

class QuitControl : public Component {
 public:
  void on_created() override;
  static void declare(Fields<QuitControl>&) {}
};

}  // namespace iron
