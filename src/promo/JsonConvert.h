// The rotating promotion button: every 2 s the object tagged "CPButton" shows the icon of the
// next promoted game of CallForData's record, and a press opens that game's store page.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class JsonConvert : public iron::Component {
 public:
  /// Index of the next game to show; 0 unless the scene sets it.
  int count = 0;
  /// Store link of the icon on show; empty until the first change.
  std::string CurrenLink;

  void on_first_frame() override;
  /// Button: opens CurrenLink; nothing before the first icon is shown.
  void CrossPromotionClick();
  /// Button: loads the scene `name` (given by the button's binding).
  void NAVIG(const std::string& name);

  static void declare(iron::Fields<JsonConvert>& f);

 private:
  iron::Sequence Rotate();
  void ShowNext();
};

}  // namespace game
