#include "platform/ui/input_device.h"

#include <algorithm>

#include "platform/scene_object.h"
#include "platform/ui/layout.h"
#include "platform/ui/sight.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"

namespace iron {

namespace {
// Reference pixels of a key hint: around its words, and per letter at its font size.
constexpr float kHintPadding = 14.0f, kHintLetter = 9.0f;
}  // namespace

InputDevices& InputDevices::of(Runtime& runtime) { return runtime.run_wide<InputDevices>(); }

std::string KeyHint::label_of(const std::string& input) {
  static const std::pair<const char*, const char*> kShort[] = {
      {"Return", "Enter"},   {"Escape", "Esc"},        {"Left Shift", "Shift"},    {"pad.a", "A"},
      {"pad.b", "B"},        {"pad.x", "X"},           {"pad.y", "Y"},             {"pad.leftshoulder", "LB"},
      {"pad.rightshoulder", "RB"}, {"pad.lefttrigger", "LT"}, {"pad.righttrigger", "RT"}, {"pad.start", "Start"},
      {"pad.back", "Back"},  {"pad.leftstick", "L3"},  {"pad.rightstick", "R3"},   {"pad.dpup", "D-pad up"},
      {"pad.dpdown", "D-pad down"},
  };
  for (auto& [name, label] : kShort)
    if (input == name) return label;
  return input.starts_with("pad.") ? input.substr(4) : input;
}

std::string KeyHint::find_label(InputDevice device) const {
  const SceneObject* button = object().parent();
  if (!button) return {};
  const KeyBindings bindings(runtime().config().settings);
  for (auto& [input, controls] : KeyBindings::defaults()) {
    if (input.starts_with("pad.") != (device == InputDevice::kPad) || input == "drag") continue;
    const auto& names = bindings.buttons_for(input);
    const auto names_button = [button](const std::string& n) {
      return n == button->name() || (n.starts_with('#') && n.substr(1) == button->tag());
    };
    if (std::find_if(names.begin(), names.end(), names_button) != names.end()) return label_of(input);
  }
  return {};
}

void KeyHint::on_after_frame() {
  if (!looked_) {
    // The bindings are fixed for the run: looked up once.
    keyboard_ = find_label(InputDevice::kKeyboard);
    pad_ = find_label(InputDevice::kPad);
    looked_ = true;
  }
  auto* text = object().get<Text>();
  if (!text) return;
  const InputDevice device = InputDevices::of(runtime()).last();
  text->text = device == InputDevice::kPad ? pad_ : device == InputDevice::kKeyboard ? keyboard_ : "";
  // Only on a button that shows: one whose look is off (flight's buttons on the ground) has none.
  text->set_enabled(!text->text.empty() && object().parent() && ui_look_on(*object().parent()));
  // As wide as its words, so it keeps to the button's corner.
  if (auto* rect = object().get<UiRect>()) rect->width = kHintPadding + kHintLetter * float(text->text.size());
}

void DeviceText::on_after_frame() {
  auto* text = object().get<Text>();
  if (!text) return;
  switch (InputDevices::of(runtime()).last()) {
    case InputDevice::kKeyboard: text->text = keys; break;
    case InputDevice::kTouch: text->text = touch; break;
    case InputDevice::kPad: text->text = pad.empty() ? keys : pad; break;
  }
}

IRON_COMPONENT(KeyHint);
IRON_COMPONENT(DeviceText);

}  // namespace iron
