// Opens and closes the panel it sits on, for buttons bound to it: a question box's No, a settings
// panel's close mark, the button that asks first before an operation that cannot be undone.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace iron {

class PanelSwitch : public Component {
 public:
  /// A panel opened over play (settings) holds the game still while it is open, as a pause does,
  /// so a player reading it is not hit or timed out; closing it gives back the speed it found.
  bool pauses_play = false;

  void Open();
  void Close();
  static void declare(Fields<PanelSwitch>& f) {
    f.field("pausesPlay", &PanelSwitch::pauses_play);
    IRON_OPS(f, Open, Close);
  }

 private:
  float resumed_scale_ = 1.0f;
  bool holding_ = false;
};

}  // namespace iron
