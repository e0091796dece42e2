#include "platform/ui/ui_input.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/scene.h"
#include "platform/ui/controls.h"
#include "platform/ui/input_device.h"
#include "platform/ui/sight.h"
#include "platform/ui/widgets.h"

namespace iron {

namespace {

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

void notify_press(SceneObject& o, bool down) {
  for (auto& c : o.components())
    if (c->is_live()) c->on_press(down);
}

constexpr float kWheelStep = 60.0f;  // reference pixels scrolled per wheel notch
// A finger that moves this far on a button inside a scroll view scrolls the view instead.
constexpr float kScrollSlop = 12.0f;
// A drag on the open scene deflects its stick fully this far from where it started.
constexpr float kOpenDragReach = 120.0f;
// Pad sticks rest a little off centre; within this they count as centred.
constexpr float kDeadZone = 0.15f;
// A trigger holds its button past kPullDown and lets go below kPullUp, so a finger resting
// halfway does not flicker the button.
constexpr float kPullDown = 0.5f;
constexpr float kPullUp = 0.3f;

/// A stick axis past the dead zone, rescaled so the push starts at zero there.
float past_dead_zone(float value) {
  const float magnitude = std::abs(value);
  if (magnitude <= kDeadZone) return 0;
  return std::copysign(std::min((magnitude - kDeadZone) / (1 - kDeadZone), 1.0f), value);
}

/// Moves a scroll view's content by `pixels` (> 0 towards the end), within its range.
void scroll_by(ScrollView& view, float pixels) {
  const float travel = view.content_height - view.viewport_height;
  if (travel > 0) view.set_position(view.position() + pixels / travel);
}

/// A finger on a slider sets its value; on a joystick it deflects the stick from the centre.
void set_from_pointer(SceneObject& o, const UiScreen& screen, float x, float y) {
  const UiBox box = ui_box(o, screen);
  if (auto* s = o.get<Slider>()) {
    const float t = box.w > 0 ? std::clamp((x - box.x) / box.w, 0.0f, 1.0f) : 0.0f;
    s->set_value(s->min_value + t * (s->max_value - s->min_value));
  }
  if (auto* j = o.get<Joystick>(); j && box.w > 0 && box.h > 0)
    j->set_axis((x - box.x - box.w / 2) / (box.w / 2), -(y - box.y - box.h / 2) / (box.h / 2));
}

struct StickPush {
  const char* name;
  Vec3 push;
};
constexpr StickPush kPushes[] = {{"up", {0, 1, 0}}, {"down", {0, -1, 0}}, {"left", {-1, 0, 0}}, {"right", {1, 0, 0}}};

/// "joy1:up" → the live joystick named joy1 and its push, if there is one.
std::pair<SceneObject*, Vec3> stick_control(Scene& scene, const std::string& control) {
  const auto colon = control.find(':');
  if (colon == std::string::npos) return {nullptr, {}};
  SceneObject* o = scene.find(control.substr(0, colon));
  auto* j = o ? o->get<Joystick>() : nullptr;
  if (!j || !j->is_live()) return {nullptr, {}};
  for (auto& p : kPushes)
    if (control.compare(colon + 1, std::string::npos, p.name) == 0) return {o, p.push};
  return {nullptr, {}};
}

Button* live_pressable(SceneObject* o) {
  Button* b = o ? o->get<Button>() : nullptr;
  return b && b->is_live() && b->pressable ? b : nullptr;
}

/// A control a finger or key may hold: live, showing its look (a player can't work what they
/// can't see), and not a button that can't be pressed now.
bool accepts_press(const SceneObject& o) {
  const Button* b = o.get<Button>();
  return takes_pointer(o) && ui_look_on(o) && !(b && !b->pressable);
}

/// The live scroll view a held button sits in, if any.
ScrollView* enclosing_scroll_view(const SceneObject& o) {
  if (!o.get<Button>() && !o.get<HoldButton>()) return nullptr;
  for (SceneObject* p = o.parent(); p; p = p->parent())
    if (auto* view = p->get<ScrollView>(); view && view->is_live()) return view;
  return nullptr;
}

}  // namespace

std::span<const std::pair<std::string, std::string>> KeyBindings::defaults() {
  // Each panel's default (OK, Continue, Yes on a question that wipes nothing; on level select the
  // newest open mission) and its way back or out. A key presses only what a player sees, so of
  // these the one on the panel on top is pressed; the order settles the panels that show together.
  static const std::string panel_default =
      "ok Continue story_continue resume exit_yes rate_yes WatchVideo Next_Level Restart settings_close play Play "
      "#NextMission";
  static const std::string panel_back =
      "Cross exit_no rate_no_exit HideBuy Reset_no ResetLevel_no NextLevelOpen_no hide_CP_Pannel hidePanel "
      "settings_close resume home back Back rate_exit";
  // The play scene's controls; car-form buttons share keys with robot-form ones because only one
  // of the two sets is live at a time. Keys 1 and 2 (and the shoulders) take the powers in their
  // order on screen, left to right.
  static const std::pair<std::string, std::string> kDefaults[] = {
      {"Return", panel_default}, {"Escape", "ad_close " + panel_back + " pause"},
      {"J", "Attack tank_shooting"}, {"G", "pick_Car"}, {"Space", "Jump"}, {"F", "Fly"},
      {"E", "FlyUp"},            {"Q", "FlyDown"},  {"Left Shift", "Sprint"},
      {"1", "Power2"},           {"2", "Power1"},   {"T", "transfor_car transfor_Hero"},
      {"W", "Gas joy1:up"},      {"S", "Brake joy1:down"},
      {"A", "Steer:left joy1:left"}, {"D", "Steer:right joy1:right"},
      {"Left", "joy2:left"},     {"Right", "joy2:right"}, {"Up", "joy2:up"}, {"Down", "joy2:down"},
      {"pad.leftx", "Steer:right joy1:right"}, {"pad.lefty", "joy1:down"},
      {"pad.rightx", "joy2:right"}, {"pad.righty", "joy2:down"},
      {"pad.a", panel_default + " Jump"}, {"pad.b", panel_back + " Attack tank_shooting"},
      {"pad.x", "Fly"}, {"pad.y", "transfor_car transfor_Hero"},
      {"pad.righttrigger", "Gas"}, {"pad.lefttrigger", "Brake"},
      {"pad.leftshoulder", "Power2"}, {"pad.rightshoulder", "Power1"},
      {"pad.leftstick", "Sprint"}, {"pad.rightstick", "Sprint"},
      {"pad.start", "pause resume"}, {"pad.back", "ad_close " + panel_back},
      {"pad.dpup", "FlyUp"},     {"pad.dpdown", "FlyDown"},
      {"drag", "joy2"},
  };
  return kDefaults;
}

KeyBindings::KeyBindings(const std::vector<std::pair<std::string, std::string>>& settings) {
  for (auto& [key, buttons] : defaults()) table_.emplace_back(key, words(buttons));
  for (auto& [name, value] : settings) {
    const bool pad = name.rfind("pad.", 0) == 0;
    if (!pad && name.rfind("key.", 0) != 0) continue;
    const std::string key = pad ? name : name.substr(4);
    auto it = std::find_if(table_.begin(), table_.end(), [&](auto& e) { return e.first == key; });
    if (it == table_.end()) it = table_.insert(table_.end(), {key, {}});
    it->second = words(value);
  }
}

const std::vector<std::string>& KeyBindings::buttons_for(std::string_view key) const {
  static const std::vector<std::string> kNone;
  for (auto& [k, buttons] : table_)
    if (k == key) return buttons;
  return kNone;
}

void UiInput::hold(const std::string& pointer, SceneObject& target) {
  release(pointer, false, nullptr, 0, 0);
  holds_.push_back({pointer, target.ref()});
  notify_press(target, true);
}

void UiInput::release(const std::string& pointer, bool activate, const UiScreen* screen, float x, float y) {
  auto it = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.pointer == pointer; });
  if (it == holds_.end()) return;
  const ObjRef target = it->target;
  const bool stick = it->push != Vec3(0.0f);
  holds_.erase(it);
  SceneObject* o = target.get();
  if (!o) return;
  if (stick) {
    o->get<Joystick>()->set_axis(0, 0);
    push_sticks();
    return;
  }
  // A stick centres when its finger lifts, also one whose controls were switched off under the
  // finger: left deflected, it went on steering whatever reads it.
  if (auto* j = o->get<Joystick>()) j->set_axis(0, 0);
  notify_press(*o, false);
  // A finger that slides off a button before lifting cancels the press, as on a phone.
  const bool still_over = !screen || ui_box(*o, *screen).contains(x, y);
  if (activate && still_over)
    if (auto* b = o->get<Button>()) b->press();
}

void UiInput::note_device(Scene& scene, std::string_view input) {
  // The mouse is a PC's, with its keyboard; any other pointer is a finger.
  const InputDevice device = input.starts_with("pad.") ? InputDevice::kPad
                             : input.starts_with("key:") || input == "mouse" ? InputDevice::kKeyboard
                                                                              : InputDevice::kTouch;
  InputDevices::of(scene.runtime()).used(device);
}

void UiInput::pointer_down(Scene& scene, const std::string& pointer, const UiScreen& screen, float x, float y) {
  note_device(scene, pointer);
  trail({TakenInput::Kind::kFingerDown, pointer, x, y}, &screen);
  if (SceneObject* target = ui_pointer_target(scene, screen, x, y)) grab(pointer, *target, screen, x, y);
}

void UiInput::touch_down(Scene& scene, const KeyBindings& keys, const std::string& pointer, const UiScreen& screen,
                         float x, float y) {
  trail({TakenInput::Kind::kTouchDown, pointer, x, y}, &screen);
  note_device(scene, pointer);
  const UiHit hit = ui_hit(scene, screen, x, y);
  if (hit.control)
    grab(pointer, *hit.control, screen, x, y);
  else if (!hit.top)  // a panel that shows takes the finger even where it has no control
    drag_open_scene(scene, keys, pointer, x, y);
}

void UiInput::grab(const std::string& pointer, SceneObject& target, const UiScreen& screen, float x, float y) {
  if (!accepts_press(target)) return;
  hold(pointer, target);
  Hold& h = holds_.back();
  h.x = h.down_x = x;
  h.y = h.down_y = y;
  set_from_pointer(target, screen, x, y);
}

void UiInput::drag_open_scene(Scene& scene, const KeyBindings& keys, const std::string& pointer, float x, float y) {
  for (auto& name : keys.buttons_for("drag")) {
    SceneObject* o = scene.find(name);
    auto* stick = o ? o->get<Joystick>() : nullptr;
    if (!stick || !stick->is_live()) continue;
    hold(pointer, *o);
    holds_.back().open_drag_from = Vec3(x, y, 0);
    holds_.back().x = x;
    holds_.back().y = y;
    return;
  }
}

void UiInput::drag(Hold& h, const UiScreen& screen, float x, float y) {
  SceneObject* o = h.target.get();
  if (!o) return;
  ScrollView* view = enclosing_scroll_view(*o);
  if (view && std::hypot(x - h.down_x, y - h.down_y) > kScrollSlop) {
    // A list entry under a moving finger: the finger scrolls the list, from where it went down,
    // and the press is off.
    notify_press(*o, false);
    h.target = view->object().ref();
    h.x = h.down_x;
    h.y = h.down_y;
    o = &view->object();
  }
  // Dragging a scroll view moves its content with the finger.
  if (auto* view = o->get<ScrollView>()) scroll_by(*view, -(view->vertical ? y - h.y : x - h.x));
  if (h.open_drag_from)
    o->get<Joystick>()->set_axis((x - h.open_drag_from->x) / kOpenDragReach,
                                 -(y - h.open_drag_from->y) / kOpenDragReach);
  else
    set_from_pointer(*o, screen, x, y);
  h.x = x;
  h.y = y;
}

void UiInput::wheel(Scene& scene, const UiScreen& screen, float x, float y, float notches) {
  trail({TakenInput::Kind::kWheel, "", x, y, notches}, &screen);
  for (SceneObject* o = ui_pointer_target(scene, screen, x, y); o; o = o->parent())
    if (auto* view = o->get<ScrollView>(); view && view->is_live()) {
      scroll_by(*view, -notches * kWheelStep);
      return;
    }
}

void UiInput::pointer_move(const std::string& pointer, const UiScreen& screen, float x, float y) {
  trail({TakenInput::Kind::kMove, pointer, x, y}, &screen);
  for (auto& h : holds_)
    if (h.pointer == pointer) drag(h, screen, x, y);
}

void UiInput::pointer_up(const std::string& pointer, const UiScreen& screen, float x, float y) {
  trail({TakenInput::Kind::kUp, pointer, x, y}, &screen);
  release(pointer, true, &screen, x, y);
}

void UiInput::key_down(Scene& scene, const KeyBindings& keys, const UiScreen& screen, std::string_view key) {
  trail({TakenInput::Kind::kKeyDown, std::string(key)}, &screen);
  const std::string pointer = "key:" + std::string(key);
  note_device(scene, key.starts_with("pad.") ? key : std::string_view(pointer));
  for (auto& control : keys.buttons_for(key)) {
    if (auto [stick, push] = stick_control(scene, control); stick) {
      release(pointer, false, nullptr, 0, 0);
      holds_.push_back({pointer, stick->ref(), push});
      push_sticks();
      return;
    }
    SceneObject* o = control.starts_with('#') ? scene.find_with_tag(control.substr(1)) : scene.find(control);
    // A key presses what a finger could: a button the player sees, not one under a panel.
    if (o && accepts_press(*o) && ui_sight(scene, screen, *o).drawn) {
      hold(pointer, *o);
      return;
    }
  }
}

void UiInput::pad_axis(Scene& scene, const KeyBindings& keys, std::string_view axis, float value) {
  trail({TakenInput::Kind::kAxis, std::string(axis), 0, 0, value});
  const std::string pointer(axis);
  if (past_dead_zone(value) != 0) note_device(scene, axis);
  auto current = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.pointer == pointer; });
  SceneObject* holding = current == holds_.end() ? nullptr : current->target.get();
  for (auto& control : keys.buttons_for(axis)) {
    if (auto [stick, push] = stick_control(scene, control); stick) {
      const float amount = past_dead_zone(value);
      if (amount == 0) break;
      if (holding == stick && current->push != Vec3(0.0f)) {
        current->push = push * amount;
      } else {
        release(pointer, false, nullptr, 0, 0);
        holds_.push_back({pointer, stick->ref(), push * amount});
      }
      push_sticks();
      return;
    }
    if (SceneObject* o = scene.find(control); o && accepts_press(*o)) {
      if (holding == o && value >= kPullUp) return;
      if (value <= kPullDown) break;
      hold(pointer, *o);
      return;
    }
  }
  // Centred, let go or bound to nothing live now: whatever the axis held is released, as a key's
  // lifting would release it.
  release(pointer, true, nullptr, 0, 0);
}

void UiInput::push_sticks() {
  // Keys held together add up (W and D push up and right) and each stick takes their sum.
  std::vector<std::pair<SceneObject*, Vec3>> sums;
  for (auto& h : holds_) {
    SceneObject* o = h.target.get();
    if (!o || !o->get<Joystick>()) continue;
    auto it = std::find_if(sums.begin(), sums.end(), [&](auto& s) { return s.first == o; });
    if (it == sums.end()) it = sums.insert(sums.end(), {o, Vec3(0.0f)});
    it->second += h.push;
  }
  for (auto& [o, sum] : sums) o->get<Joystick>()->set_axis(sum.x, sum.y);
}

void UiInput::key_up(std::string_view key) {
  trail({TakenInput::Kind::kKeyUp, std::string(key)});
  release("key:" + std::string(key), true, nullptr, 0, 0);
}

bool UiInput::tap(Scene& scene, const std::vector<std::string>& names) {
  for (auto& name : names) {
    SceneObject* o = scene.find(name);
    if (Button* b = live_pressable(o)) {
      notify_press(*o, true);
      notify_press(*o, false);
      return b->press();
    }
  }
  return false;
}

bool UiInput::apply(Scene& scene, const KeyBindings& keys, const UiScreen& screen, const InputEvent& e) {
  using K = InputEvent::Kind;
  const float x = e.x / screen.scale, y = e.y / screen.scale;
  switch (e.kind) {
    case K::kPointerDown: touch_down(scene, keys, e.name, screen, x, y); return true;
    case K::kPointerMove: pointer_move(e.name, screen, x, y); return true;
    case K::kPointerUp: pointer_up(e.name, screen, x, y); return true;
    case K::kWheel: wheel(scene, screen, x, y, e.wheel); return true;
    case K::kKeyDown: key_down(scene, keys, screen, e.name); return true;
    case K::kKeyUp: key_up(e.name); return true;
    case K::kPadDown: key_down(scene, keys, screen, e.name); return true;
    case K::kPadUp: key_up(e.name); return true;
    case K::kPadAxis: pad_axis(scene, keys, e.name, e.value); return true;
    case K::kFocusLost:
      trail({TakenInput::Kind::kFocusLost, ""});
      // Looking away from the game pauses it, as the pause button would.
      release_all();
      tap(scene, {"pause"});
      return true;
    case K::kQuit: return false;
  }
  return false;
}

void UiInput::take(Scene& scene, const KeyBindings& keys, const UiScreen& screen, const TakenInput& input) {
  using K = TakenInput::Kind;
  switch (input.kind) {
    case K::kFingerDown: pointer_down(scene, input.name, screen, input.x, input.y); return;
    case K::kTouchDown: touch_down(scene, keys, input.name, screen, input.x, input.y); return;
    case K::kMove: pointer_move(input.name, screen, input.x, input.y); return;
    case K::kUp: pointer_up(input.name, screen, input.x, input.y); return;
    case K::kWheel: wheel(scene, screen, input.x, input.y, input.value); return;
    case K::kKeyDown: key_down(scene, keys, screen, input.name); return;
    case K::kKeyUp: key_up(input.name); return;
    case K::kAxis: pad_axis(scene, keys, input.name, input.value); return;
    case K::kFocusLost: apply(scene, keys, screen, {InputEvent::Kind::kFocusLost, ""}); return;
  }
}

bool UiInput::held(const SceneObject& object) const {
  return std::any_of(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.target.get() == &object; });
}

void UiInput::release_all() {
  while (!holds_.empty()) release(holds_.front().pointer, false, nullptr, 0, 0);
}

}  // namespace iron
