// A button of the settings panels (the main menu's and the one over play) that steps one graphics
// setting on to its next value and shows the setting with its value in the object's Text.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class GraphicsOption : public iron::Component {
 public:
  /// Which setting: "preset", "render_scale", "shadows", "shadow_detail", "lod_bias" or "fog".
  std::string setting = "preset";

  void on_created() override;
  /// Steps the setting on, from the last value round to the first.
  void Next();
  /// Shows "<setting>: <value>", such as "Quality: High".
  void on_frame() override;
  static void declare(iron::Fields<GraphicsOption>& f);
};

}  // namespace game
