/*
 * Runs script commands against the game, one line at a time. execute guards the line, run_line
 * picks a row of kCommands by name and number of words, and that row's method does the work or
 * throws CommandError. Some methods change objects directly; others send fingers and keys through
 * ui_input, as a player would. Loops that run frames ask stopping() before each one and step by
 * frame_seconds_, except `net wait`, which steps by zero. After a command, run_line tells the
 * journal, if there is one, which lines a replay has to run again.
 */
#include "app/script_console.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <thread>
#include <tuple>

#include "app/autopilot.h"
#include "app/recorder.h"
#include "kits/ads/ad_networks.h"
#include "kits/character/enemy_ai.h"
#include "kits/character/hero_controller.h"
#include "platform/animation/animator.h"
#include "platform/image/picture_decoder.h"
#include "platform/log_text.h"
#include "platform/net/http_client.h"
#include "platform/render/world_sight.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "platform/stop_signals.h"
#include "platform/store_format.h"
#include "platform/ui/controls.h"
#include "platform/ui/sight.h"
#include "platform/ui/widgets.h"
#include "shared/attempt.h"

namespace app {

namespace {

// Splits at whitespace, so runs of blanks give no empty words. There is no quoting: one argument
// cannot hold a space.
std::vector<std::string> split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

void expect_args(const std::vector<std::string>& a, std::size_t n, const char* usage) {
  if (a.size() != n + 1) throw CommandError(std::string("usage: ") + usage);
}

// The whole word has to be a number: "12abc" stops early and is refused. from_chars does not
// depend on the locale, but it accepts "inf" and "nan", which the isfinite test turns away.
double parse_number(const std::string& s) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
    throw CommandError("not a number: " + s);
  return v;
}

// Bounds that keep every number a command puts into the world finite once it is a float and
// multiplied by the game's own factors: far beyond the city, any health or any slider.
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxAmount = 1e9;
// A script runs at most a day of game time per command.
constexpr double kMaxRunSeconds = 86'400;

// The bound counts for both signs and is tested on the double, before callers narrow the value to
// float.
double parse_number(const std::string& s, const char* what, double bound) {
  const double v = parse_number(s);
  if (std::abs(v) > bound) throw CommandError(std::string(what) + " must lie within ±" + format_number(bound) + ": " + s);
  return v;
}

double parse_seconds(const std::string& s) {
  const double v = parse_number(s);
  if (v < 0 || v > kMaxRunSeconds) throw CommandError("seconds must lie in 0 … " + format_number(kMaxRunSeconds) + ": " + s);
  return v;
}

// A value too large for long comes back as an error with v still 0, so the range test alone would
// let it through where 0 is allowed. "1.5" fails because reading stops at the point.
long parse_integer(const std::string& s, long min, long max) {
  long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < min || v > max)
    throw CommandError("not an integer in " + std::to_string(min) + " … " + std::to_string(max) + ": " + s);
  return v;
}

std::string quote_text(const std::string& text) {
  std::string q = "\"";
  for (char c : iron::escape_line(text)) {
    if (c == '"') q += '\\';
    q += c;
  }
  return q + "\"";
}

}  // namespace

// Prints up to three decimals without trailing zeros: 2.5 goes from "2.500" to "2.5", and 3 from
// "3.000" over "3." to "3". The point stops the trimming, so 100 keeps its zeros. Values under
// 0.001 use %g, or 0.0004 would print as 0.
std::string format_number(double value) {
  if (value != 0 && std::abs(value) < 0.001) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", value);
  std::string s = buf;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  // Only negative zero gets here as "-0"; small negative numbers have left through %g above.
  return s == "-0" ? "0" : s;
}

ScriptConsole::ScriptConsole(iron::Runtime& runtime, std::ostream& out, double fps)
    : runtime_(runtime), out_(out), frame_seconds_(1.0 / fps), keys_(runtime.config().settings) {
  // Its frames are a fixed 1/fps of game time, which the physics must keep up with.
  runtime_.set_physics_step_cap(false);
  // Lets go of what is still held in input_ before the load is reported, so a press from one scene
  // does not carry on in the next.
  runtime_.scene_loaded().connect(token_, [this](const std::string& name) {
    input_.release_all();
    out_ << "load: " << iron::escape_line(name) << '\n';
  });
}

bool ScriptConsole::finished() const { return runtime_.quit_requested() || iron::stop_signal() != 0; }

// Keeps the answer in interrupted_: after the first yes interrupt_ is not asked again, and
// run_line can still see it when the command has returned. A quit or a stop signal ends the loops
// too but does not set the flag, so it is not reported as an error.
bool ScriptConsole::stopping() {
  interrupted_ = interrupted_ || (interrupt_ && interrupt_());
  return interrupted_ || finished();
}

void ScriptConsole::run_frames(long count) {
  for (long i = 0; i < count && !stopping(); ++i) runtime_.run_frame(frame_seconds_);
}

iron::SceneObject& ScriptConsole::find_active(const std::string& name) const {
  iron::SceneObject* o = runtime_.scene().find(name);
  if (!o) throw CommandError("no active object " + name);
  return *o;
}

// The active object wins where an inactive one shares its name. find_active has no such fallback
// and fails on an object that is switched off.
iron::SceneObject& ScriptConsole::find_preferring_active(const std::string& name) const {
  iron::SceneObject* o = runtime_.scene().find(name);
  if (!o) o = runtime_.scene().find_any(name);
  if (!o) throw CommandError("no object " + name);
  return *o;
}

namespace {
/// What a recording keeps of a command.
enum class Kept {
  kLine,    ///< the line, run again on replay: it runs no frames
  kInputs,  ///< its fingers and frames, which the recording takes in anyway
  kNothing, ///< it only reports on the window or the console
};

// One form of a command; `arguments` counts the words after the name. Forms of one command stand
// next to each other with the same usage text, which is how first_form tells the later ones, and
// only the first has a `does`.
struct Command {
  const char* name;
  std::size_t arguments;
  const char* usage;
  void (ScriptConsole::*run)(const std::vector<std::string>&);
  const char* does = nullptr;  ///< one line for `help` and --help
  // With this default, a command that runs frames would have them replayed twice, once by its line
  // and once by the frame entries, so such a row must say kInputs.
  Kept kept = Kept::kLine;
};

// The one list of commands: the console runs them and `help` and --help list them.
const Command kCommands[] = {
    {"run", 1, "run <seconds>", &ScriptConsole::run, "runs frames for that many seconds of game time", Kept::kInputs},
    {"frames", 1, "frames <n>", &ScriptConsole::frames, "runs that many frames", Kept::kInputs},
    {"click", 1, "click <name>", &ScriptConsole::click,
     "presses the button on the first active object of that name, skipping the screen"},
    {"tap", 1, "tap <name> | tap <x> <y>", &ScriptConsole::tap, "a finger on the named object, or at that point", Kept::kInputs},
    {"tap", 2, "tap <name> | tap <x> <y>", &ScriptConsole::tap, nullptr, Kept::kInputs},
    {"key", 1, "key <name> [down|up]", &ScriptConsole::key,
     "presses a key or pad button (\"Return\", \"J\", \"pad.a\") as the keyboard or pad does; down or up only half",
     Kept::kInputs},
    {"key", 2, "key <name> [down|up]", &ScriptConsole::key, nullptr, Kept::kInputs},
    {"drag", 4, "drag <name> <dx> <dy> <seconds>", &ScriptConsole::drag,
     "a finger moving a stick or a scroll view by (dx, dy) over that time", Kept::kInputs},
    {"visible", 1, "visible <name>", &ScriptConsole::visible, "prints whether a player sees the object now, and where"},
    {"slide", 2, "slide <name> <value>", &ScriptConsole::slide, "sets a slider"},
    {"move", 4, "move <name> <x> <y> <z>", &ScriptConsole::move, "sets an object's world position"},
    {"damage", 2, "damage <name> <amount>", &ScriptConsole::damage, "takes health off a hero or an enemy"},
    {"show", 1, "show <name>", &ScriptConsole::show, "prints an object's state: active, text, image, health, position…"},
    {"scene", 0, "scene", &ScriptConsole::scene, "prints the active scene"},
    {"get", 1, "get <key>", &ScriptConsole::get, "prints a value of the settings store"},
    {"set", 2, "set <key> <int>", &ScriptConsole::set, "writes a value of the settings store"},
    {"store", 0, "store", &ScriptConsole::store, "lists the settings store"},
    {"state", 0, "state", &ScriptConsole::state, "prints the mission's counters, timer and time scale"},
    {"count", 1, "count <name>", &ScriptConsole::count, "prints how many objects have that name"},
    {"volume", 0, "volume", &ScriptConsole::volume, "prints the listener volume"},
    {"ads", 2, "ads <network>.<placement> <behaviour>", &ScriptConsole::ads,
     "sets what an ad placement does (ready, skip, fail-show, no-fill)"},
    {"screenshot", 1, "screenshot <file>", &ScriptConsole::screenshot, "writes the window's frame as a PNG (window only)", Kept::kNothing},
    {"perf", 0, "perf", &ScriptConsole::perf, "prints frame times (mean, p95, p99), draw calls, render scale and shadows (window only)", Kept::kNothing},
    {"axis", 3, "axis <name> <x> <y>", &ScriptConsole::axis, "sets an on-screen stick's axes, -1 … 1"},
    {"hold", 2, "hold <name> <0|1>", &ScriptConsole::hold, "holds or releases a held button"},
    {"select", 1, "select <name>", &ScriptConsole::select, "gives that object the UI's focus"},
    {"net", 1, "net on|off|wait", &ScriptConsole::net,
     "forces the reachability the game sees / waits until no transfer is left"},
    {"autopilot", 1, "autopilot <seconds>", &ScriptConsole::autopilot,
     "plays the mission on with the player's controls until it ends or the seconds run out", Kept::kInputs},
    {"help", 0, "help", &ScriptConsole::help, "lists these commands", Kept::kNothing},
};
}  // namespace

namespace {
// A command of several forms has an entry for each; the later ones repeat the first's usage.
bool first_form(const Command& c) { return &c == kCommands || std::string_view(c.usage) != (&c - 1)->usage; }
}  // namespace

// The first pass finds the longest usage, the second pads to two columns past it. The longest is
// the 37 characters of `ads`, so "scene" gets 37 + 2 - 5 = 34 spaces.
void list_commands(std::ostream& out, const std::string& indent) {
  std::size_t width = 0;
  for (const Command& c : kCommands) width = std::max(width, std::string_view(c.usage).size());
  for (const Command& c : kCommands) {
    if (!first_form(c)) continue;
    out << indent << c.usage;
    if (c.does) out << std::string(width + 2 - std::string_view(c.usage).size(), ' ') << c.does;
    out << '\n';
  }
}

std::vector<std::string> command_names() {
  std::vector<std::string> names;
  for (const Command& c : kCommands)
    if (first_form(c)) names.emplace_back(c.name);
  return names;
}

void ScriptConsole::help(const Args&) { list_commands(out_, ""); }

// Only CommandError is caught, to shorten its text; exceptions of other types leave unchanged.
void ScriptConsole::execute(const std::string& line) {
  // A NUL would end the word where a C string reads it, so "1\0x" would pass as 1.
  if (const auto nul = line.find('\0'); nul != std::string::npos)
    throw CommandError("a NUL byte in the line at column " + std::to_string(nul + 1));
  try {
    run_line(line);
  } catch (const CommandError& e) {
    // The message may quote the input: a few hundred bytes of it say enough.
    throw CommandError(iron::excerpt(e.what()));
  }
}

// Everything from the first '#' on is dropped, even inside a word; with no '#', find gives npos
// and substr keeps the whole line. "tap Play # start" becomes two words and matches the form of
// tap with one argument. Empty lines do nothing.
void ScriptConsole::run_line(const std::string& line) {
  const Args a = split(line.substr(0, line.find('#')));
  if (a.empty()) return;
  const Command* named = nullptr;
  for (const Command& c : kCommands) {
    if (a[0] != c.name) continue;
    // Set before the count is compared, so a known name with the wrong number of words gets its
    // usage and not "unknown command".
    named = &c;
    if (a.size() != c.arguments + 1) continue;  // a command may take more than one form
    // Clears what an earlier command left, as stopping() only ever sets the flag.
    interrupted_ = false;
    (this->*c.run)(a);
    // An interrupted command returns as if it had ended, so the error is raised here; the throw
    // also keeps the cut-off line out of the journal.
    if (interrupted_) throw CommandError("interrupted");
    // `net wait` runs frames; `net on|off` sets what the game sees, a line to run again.
    const bool runs_frames = a[0] == "net" && a[1] == "wait";
    // Told only after the command has run, so a line that threw is not replayed.
    if (journal_ && c.kept == Kept::kLine && !runs_frames) journal_->command(line.substr(0, line.find('#')));
    return;
  }
  if (!named) throw CommandError("unknown command " + a[0]);
  // No form had this many words, so this always throws; the forms share one usage text.
  expect_args(a, named->arguments, named->usage);
}

// Rounds to the nearest whole frame: at 60 fps, 0.5 s is 30 frames, 0.01 s is 0.6 and runs one,
// 0.008 s is 0.48 and runs none.
void ScriptConsole::run(const Args& a) {
  run_frames(std::lround(parse_seconds(a[1]) / frame_seconds_));
}

void ScriptConsole::frames(const Args& a) { run_frames(parse_integer(a[1], 0, std::lround(kMaxRunSeconds / frame_seconds_))); }

void ScriptConsole::scene(const Args&) { out_ << "scene " << iron::escape_line(runtime_.active_scene_name()) << '\n'; }

void ScriptConsole::count(const Args& a) {
  out_ << "count " << iron::escape_line(a[1]) << "=" << runtime_.scene().count_named(a[1]) << '\n';
}

void ScriptConsole::volume(const Args&) { out_ << "volume " << format_number(runtime_.listener_volume()) << '\n'; }

void ScriptConsole::ads(const Args& a) {
  const auto behaviour = kit::parse_ad_behaviour(a[2]);
  if (!behaviour) throw CommandError("unknown ad behaviour " + a[2] + " (ready, skip, fail-show or no-fill)");
  if (!kit::AdNetworks::of(runtime_).set_behaviour(a[1], *behaviour))
    throw CommandError("unknown ad placement " + a[1] +
                       " (first.default, first.rewardedVideo, second.banner, second.interstitial or second.rewarded)");
}

// Calls the button itself with no hit-test, so one that is covered can be pressed too, unlike with
// tap. The object still has to be active, and press() has to accept.
void ScriptConsole::click(const Args& a) {
  auto* button = find_active(a[1]).get<iron::Button>();
  if (!button) throw CommandError(a[1] + " is not a button");
  if (!button->press()) throw CommandError(a[1] + " is not pressable");
}

// Without a window, layout and hit-tests use a screen of the reference size.
iron::UiScreen ScriptConsole::screen() const {
  return window_ ? window_->ui_screen() : iron::ui_screen(int(iron::kReferenceWidth), int(iron::kReferenceHeight));
}

// Half the size is added to the corner: a box at (100, 40) of 60 by 20 gives (130, 50). Whether
// something covers the object is not looked at, so a finger sent there lands on whatever the
// hit-test finds.
iron::Vec3 ScriptConsole::drawn_centre(const char* verb, const std::string& name) {
  const iron::UiSight sight = iron::ui_sight(runtime_.scene(), screen(), find_preferring_active(name));
  if (!sight.drawn) throw CommandError(std::string("cannot ") + verb + " " + name + ": " + sight.reason);
  return {sight.box.x + sight.box.w / 2, sight.box.y + sight.box.h / 2, 0};
}

void ScriptConsole::tap(const Args& a) {
  // A finger down and up at one point, through the same hit-test as a touch on the window.
  const iron::Vec3 at = a.size() == 3 ? iron::Vec3(float(parse_number(a[1], "x", kMaxCoordinate)),
                                                   float(parse_number(a[2], "y", kMaxCoordinate)), 0)
                                      : drawn_centre("tap", a[1]);
  // Both calls name the same pointer, so the up ends this down. No frame runs between them.
  ui_input().pointer_down(runtime_.scene(), "tap", screen(), at.x, at.y);
  ui_input().pointer_up("tap", screen(), at.x, at.y);
}

void ScriptConsole::key(const Args& a) {
  // Mixing a string and a literal makes the conditional a new string either way, and the reference
  // keeps it alive to the end of the method.
  const std::string& how = a.size() == 3 ? a[2] : "";
  if (a.size() == 3 && how != "down" && how != "up") throw CommandError("usage: key <name> [down|up]");
  // Through the window's own event path, pad buttons by their "pad." names, so a key here is
  // what a key on the keyboard would be.
  const bool pad = a[1].starts_with("pad.");
  using Kind = iron::InputEvent::Kind;
  auto send = [&](Kind key, Kind button) {
    ui_input().apply(runtime_.scene(), keys(), screen(), iron::InputEvent{pad ? button : key, a[1]});
  };
  // With neither word both halves are sent, with no frame between. `key J down`, `run 1`, `key J
  // up` holds J for a second of game time.
  if (how != "up") send(Kind::kKeyDown, Kind::kPadDown);
  if (how != "down") send(Kind::kKeyUp, Kind::kPadUp);
}

void ScriptConsole::drag(const Args& a) {
  iron::SceneObject& o = find_preferring_active(a[1]);
  if (!o.get<iron::Joystick>() && !o.get<iron::ScrollView>())
    throw CommandError("cannot drag " + a[1] + ": not a stick or scroll view");
  const iron::Vec3 from = drawn_centre("drag", a[1]);
  const iron::Vec3 by(float(parse_number(a[2], "dx", kMaxCoordinate)), float(parse_number(a[3], "dy", kMaxCoordinate)), 0);
  const long count = std::lround(parse_seconds(a[4]) / frame_seconds_);
  ui_input().pointer_down(runtime_.scene(), "drag", screen(), from.x, from.y);
  // The finger moves a little before each frame, so the frames see it travel evenly.
  for (long i = 1; i <= count && !stopping(); ++i) {
    // i runs from 1 to count, so the last step lands on the end point: 60 across in 0.5 s at 60
    // fps is 30 steps of 2.
    const iron::Vec3 at = from + by * (float(i) / float(count));
    ui_input().pointer_move("drag", screen(), at.x, at.y);
    run_frames(1);
  }
  // With 0 seconds the loop does not run, and a stop can cut it short; this move still brings the
  // finger to its end point before it is lifted.
  const iron::Vec3 to = from + by;
  ui_input().pointer_move("drag", screen(), to.x, to.y);
  ui_input().pointer_up("drag", screen(), to.x, to.y);
}

void ScriptConsole::visible(const Args& a) {
  iron::SceneObject& o = find_preferring_active(a[1]);
  bool drawn = false;
  iron::UiBox b;
  const iron::SceneObject* covered_by = nullptr;
  // An object of the 3D world is seen through the camera; the interface's by its layout.
  if (!o.get<iron::UiRect>() && iron::has_drawn_shape(o)) {
    const iron::WorldSight sight = iron::world_sight(runtime_.scene(), screen(), o);
    // The two sights are different types with these three fields in common; copying them out lets
    // one print serve both.
    std::tie(drawn, b, covered_by) = std::tuple(sight.drawn, sight.box, sight.covered_by);
  } else {
    const iron::UiSight sight = iron::ui_sight(runtime_.scene(), screen(), o);
    std::tie(drawn, b, covered_by) = std::tuple(sight.drawn, sight.box, sight.covered_by);
  }
  out_ << "visible " << iron::escape_line(a[1]) << " drawn=" << drawn << " rect=" << std::lround(b.x) << ","
       << std::lround(b.y) << "," << std::lround(b.w) << "," << std::lround(b.h)
       << " covered=" << (covered_by ? iron::escape_line(covered_by->name()) : "-") << '\n';
}

void ScriptConsole::slide(const Args& a) {
  auto* slider = find_preferring_active(a[1]).get<iron::Slider>();
  if (!slider) throw CommandError(a[1] + " is not a slider");
  slider->set_value(static_cast<float>(parse_number(a[2], "a slider value", kMaxAmount)));
}

// All three numbers are parsed before set_position is called, so a bad one leaves the object where
// it was.
void ScriptConsole::move(const Args& a) {
  find_preferring_active(a[1]).set_position({static_cast<float>(parse_number(a[2], "x", kMaxCoordinate)),
                                             static_cast<float>(parse_number(a[3], "y", kMaxCoordinate)),
                                             static_cast<float>(parse_number(a[4], "z", kMaxCoordinate))});
}

// An inactive character is not found. The hero is looked for first, and an object with neither
// component is an error.
void ScriptConsole::damage(const Args& a) {
  iron::SceneObject& o = find_active(a[1]);
  const auto amount = static_cast<float>(parse_number(a[2], "the amount", kMaxAmount));
  if (auto* hero = o.get<kit::HeroController>()) {
    hero->damage(amount);
  } else if (auto* enemy = o.get<kit::EnemyAI>()) {
    enemy->damage(amount);
  } else {
    throw CommandError(a[1] + " is not a character");
  }
}

// Most parts are printed only when the object has that component, while active and pos are there
// for every object. Text is quoted because it may hold spaces, which would blur where the next
// field begins.
void ScriptConsole::show(const Args& a) {
  iron::SceneObject& o = find_preferring_active(a[1]);
  out_ << "show " << iron::escape_line(a[1]) << " active=" << o.active_in_hierarchy();
  if (auto* t = o.get<iron::Text>()) out_ << " text=" << quote_text(t->text);
  if (auto* i = o.get<iron::Image>()) {
    out_ << " image=" << i->enabled() << " fill=" << format_number(i->fill());
    if (i->sprite) out_ << " sprite=" << format_number(i->sprite->width) << "x" << format_number(i->sprite->height);
  }
  if (auto* b = o.get<iron::Button>()) out_ << " pressable=" << b->pressable;
  if (auto* v = o.get<iron::ScrollView>()) out_ << " scroll=" << format_number(v->position());
  if (auto* h = o.get<kit::HeroController>()) out_ << " health=" << format_number(h->health);
  if (auto* e = o.get<kit::EnemyAI>()) out_ << " health=" << format_number(e->health);
  const iron::Vec3 p = o.position();
  out_ << " pos=" << format_number(p.x) << "," << format_number(p.y) << "," << format_number(p.z);
  if (auto* anim = o.get<iron::Animator>()) out_ << " anim=" << iron::escape_line(anim->current());
  out_ << '\n';
}

// "absent" tells a missing key from a stored 0.
void ScriptConsole::get(const Args& a) {
  auto& store = runtime_.store();
  out_ << "get " << iron::escape_line(a[1]) << "=";
  if (store.has(a[1]))
    out_ << store.get_int(a[1], 0);
  else
    out_ << "absent";
  out_ << '\n';
}

// A recording writes store keys as JSON strings, and dump() throws on one that is not valid UTF-8,
// so such a key is refused before it gets in.
void ScriptConsole::set(const Args& a) {
  if (!iron::is_valid_store_key(a[1])) throw CommandError("a store key must be valid UTF-8: " + a[1]);
  runtime_.store().set_int(a[1], static_cast<std::int32_t>(parse_integer(a[2], INT32_MIN, INT32_MAX)));
}

void ScriptConsole::store(const Args&) {
  for (auto& [key, value] : runtime_.store().entries()) out_ << "store " << iron::escape_line(key) << "=" << value << '\n';
}

void ScriptConsole::state(const Args&) {
  const game::Attempt& a = game::attempt(runtime_);
  out_ << "state kill=" << a.kill << " enemy_kill=" << a.enemy_kill << " enemyscore=" << a.enemyscore
       << " enemies_count=" << a.enemies_count << " missiontime=" << format_number(a.missiontime)
       << " time_run=" << a.time_run << " Mission=" << a.Mission << " key=" << a.key << " timescale=" << format_number(runtime_.clock().time_scale())
       << '\n';
}

void ScriptConsole::screenshot(const Args& a) {
  if (!window_) throw CommandError("screenshot needs the window; this run is headless");
  window_->screenshot(a[1]);
}

void ScriptConsole::perf(const Args&) {
  if (!window_) throw CommandError("perf needs the window; this run is headless");
  // Read once, so mean, p95 and p99 come from the same reading.
  const auto times = window_->frame_times();
  const auto quality = window_->drawn_quality();
  out_ << "perf frame_ms=" << format_number(times.mean_ms) << " draw_calls=" << window_->draw_calls()
       << " p95_ms=" << format_number(times.p95_ms) << " p99_ms=" << format_number(times.p99_ms)
       << " render_scale=" << format_number(quality.render_scale)
       << " shadows=" << iron::shadow_tier_name(quality.shadows) << '\n';
}

// Both axes are checked before the stick is touched. It is set directly, without a finger, so no
// frames run and the journal keeps the line itself.
void ScriptConsole::axis(const Args& a) {
  auto* stick = find_preferring_active(a[1]).get<iron::Joystick>();
  if (!stick) throw CommandError(a[1] + " is not a joystick");
  const double x = parse_number(a[2]);
  const double y = parse_number(a[3]);
  if (std::abs(x) > 1 || std::abs(y) > 1) throw CommandError("joystick axes are -1 … 1");
  stick->set_axis(static_cast<float>(x), static_cast<float>(y));
}

void ScriptConsole::hold(const Args& a) {
  auto* button = find_preferring_active(a[1]).get<iron::HoldButton>();
  if (!button) throw CommandError(a[1] + " is not a held button");
  // parse_integer refuses anything but 0 and 1, so the comparison only has to tell these two
  // apart.
  button->set_held(parse_integer(a[2], 0, 1) == 1);
}

void ScriptConsole::select(const Args& a) { runtime_.set_selected_ui(find_preferring_active(a[1]).ref()); }

void ScriptConsole::net(const Args& a) {
  iron::HttpClient& client = iron::http(runtime_);
  if (a[1] == "on" || a[1] == "off") {
    client.force_reachability(a[1] == "on");
    return;
  }
  if (a[1] != "wait") throw CommandError("usage: net on|off|wait");
  // Frames of no game time until every transfer is done: the network runs in real time, the
  // script in game time, and this is where a script syncs the two.
  constexpr auto kPatience = std::chrono::seconds(10);
  // steady_clock does not jump when the system time is set, so the limit is ten real seconds.
  const auto give_up = std::chrono::steady_clock::now() + kPatience;
  // Pictures decode on a worker after their transfer: they count as network work.
  const iron::PictureDecoder& pictures = iron::picture_decoder(runtime_);
  while ((client.in_flight() > 0 || pictures.pending() > 0) && !stopping()) {
    if (std::chrono::steady_clock::now() > give_up) throw CommandError("the network is still busy after 10 s");
    // Gives the transfers and the decoder real time to get on and keeps the loop from spinning.
    // The frame of zero seconds after it lets the game take in what is finished without moving
    // game time.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    runtime_.run_frame(0.0);
  }
}

// Parses the seconds first, so a bad argument leaves no opening mark in the journal. It steps the
// runtime itself instead of using run_frames, because the pilot acts before and after each frame.
// The loop ends when the pilot is no longer playing, the frames are used up or stopping() says so,
// and the report is printed in each case.
void ScriptConsole::autopilot(const Args& a) {
  const double seconds = parse_seconds(a[1]);
  Autopilot pilot(runtime_, ui_input(), screen());
  if (journal_) journal_->autopilot(true);
  const long count = std::lround(seconds / frame_seconds_);
  for (long i = 0; i < count && !stopping(); ++i) {
    pilot.before_frame();
    runtime_.run_frame(frame_seconds_);
    if (pilot.after_frame() != Autopilot::Result::kPlaying) break;
  }
  // Comes before the closing mark, so whatever the pilot lets go of falls between the two marks.
  pilot.release();
  if (journal_) journal_->autopilot(false);
  out_ << pilot.report() << '\n';
}

}  // namespace app
