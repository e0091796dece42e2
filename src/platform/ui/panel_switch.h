// Opens and closes the panel it sits on, for buttons bound to it: a question box's No, a settings
// panel's close mark, the button that asks first before an operation that cannot be undone.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace iron {

class PanelSwitch : public Component {
 public:
  void Open() { object().set_active(true); }
  void Close() { object().set_active(false); }
  static void declare(Fields<PanelSwitch>& f) { IRON_OPS(f, Open, Close); }
};

}  // namespace iron
