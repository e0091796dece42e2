/*
 * Keeps widget numbers in range, carries out button presses and binds each widget's fields by name
 * in its declare.
 */
#include "platform/ui/widgets.h"

#include <algorithm>

#include "platform/audio/sound_cue.h"
#include "platform/runtime.h"

namespace iron {

void Text::declare(Fields<Text>& f) { IRON_FIELDS(f, text); }
IRON_COMPONENT(Text);

void Image::set_fill(float fraction) { fill_ = std::clamp(fraction, 0.0f, 1.0f); }
void Image::declare(Fields<Image>& f) { IRON_FIELDS(f, picture); }
IRON_COMPONENT(Image);

bool Button::press() {
  if (!is_live() || !pressable) return false;
  // The selection changes before on_click fires, so a handler that reads the selected object finds
  // this button.
  runtime().set_selected_ui(object().ref());
  play_cue(runtime(), "click");
  on_click.invoke();
  return true;
}
void Button::declare(Fields<Button>& f) { IRON_FIELDS(f, pressable).field("onClick", &Button::on_click); }
IRON_COMPONENT(Button);

// Clamps on reading because set_value stores its argument unchecked. std::clamp needs low <= high,
// which the inner max ensures: min 5 and max 2 give the range 5 to 5, so the result is 5.
float Slider::value() const { return std::clamp(value_, min_value, std::max(min_value, max_value)); }
void Slider::set_value(float v) { value_ = v; }
void Slider::declare(Fields<Slider>& f) {
  f.field("min", &Slider::min_value).field("max", &Slider::max_value).field("value", &Slider::value_);
}
IRON_COMPONENT(Slider);

void ScrollView::set_position(float p) { position_ = std::clamp(p, 0.0f, 1.0f); }
void ScrollView::declare(Fields<ScrollView>& f) {
  IRON_FIELDS(f, content, vertical)
      .field("viewportHeight", &ScrollView::viewport_height)
      .field("contentHeight", &ScrollView::content_height)
      .field("position", &ScrollView::position_);
}
IRON_COMPONENT(ScrollView);

}  // namespace iron
