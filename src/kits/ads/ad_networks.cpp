#include "kits/ads/ad_networks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "kits/ads/callback_thread.h"
#include "kits/ads/display_ad_network.h"
#include "kits/ads/video_ad_network.h"
#include "platform/fields.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace kit {

namespace {

/// The full-screen advertisement's panel: a press on it is a tap on the ad, a press on its close
/// mark closes it.
class AdPanel : public iron::Component {
 public:
  void tap() { AdNetworks::of(runtime()).tap_full_screen(); }
  void close() { AdNetworks::of(runtime()).close_full_screen(); }
  static void declare(iron::Fields<AdPanel>& f) {
    IRON_OPS(f, tap, close);
  }
};

/// Tells the player how long the advertisement on screen has left.
class AdCountdown : public iron::Component {
 public:
  void show() {
    const int whole = static_cast<int>(std::ceil(AdNetworks::of(runtime()).full_screen_seconds_left()));
    object().get<iron::Text>()->text = whole > 0 ? "Closes in " + std::to_string(whole) : "Closing";
  }
  static void declare(iron::Fields<AdCountdown>&) {}
};

/// The setting "ads.<name>" as a non-negative number of seconds; anything else is logged and
/// counts as `fallback`.
float seconds_setting(iron::Runtime& runtime, const std::string& name, const char* fallback) {
  const std::string text = runtime.setting("ads." + name, fallback);
  char* end = nullptr;
  const float seconds = std::strtof(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds < 0) {
    runtime.log("ads: " + name + " '" + text + "' is not a number of seconds, using " + fallback);
    return std::strtof(fallback, nullptr);
  }
  return seconds;
}

/// The one full-screen placement a player asks for, and so never paced.
constexpr std::string_view kPlayersChoice = "first.rewardedVideo";

iron::UiRect& ui_rect(iron::SceneObject& o, const char* anchor, float x, float y, float width, float height) {
  auto& r = o.add<iron::UiRect>();
  r.anchor = anchor;
  r.x = x;
  r.y = y;
  r.width = width;
  r.height = height;
  return r;
}

/// A panel's Text holds the placement shown; the words a player reads are set in its look.
iron::SceneObject& panel(iron::SceneObject& screen, const char* name) {
  iron::SceneObject& o = screen.scene().create(name, &screen);
  o.add<iron::Image>();
  o.add<iron::Text>();
  o.set_active(false);
  return o;
}

/// A dark screen-filling panel: the title, a countdown and a close mark in the top right corner.
void full_screen_look(iron::SceneObject& full, AdPanel& panel) {
  iron::Scene& scene = full.scene();
  // The panel itself is the tap target, unseen, so it doesn't look like a button; a child
  // darkens the screen (and is what a player sees covering the game).
  ui_rect(full, "fill", 0, 0, 0, 0).opacity = 0;
  full.get<iron::Text>()->set_enabled(false);  // it keeps the placement for tools, unseen
  iron::SceneObject& backdrop = scene.create("ad_backdrop", &full);
  auto& back = ui_rect(backdrop, "fill", 0, 0, 0, 0);
  back.colour = {0.07f, 0.07f, 0.1f};
  back.opacity = 0.96f;

  iron::SceneObject& title = scene.create("title", &full);
  auto& t = ui_rect(title, "centre", 0, -40, 1000, 160);
  t.opacity = 0;
  t.font_size = 52;
  title.add<iron::Text>();

  iron::SceneObject& countdown = scene.create("countdown", &full);
  auto& c = ui_rect(countdown, "bottom", 0, -60, 600, 60);
  c.opacity = 0;
  c.text_colour = {0.75f, 0.75f, 0.8f};
  countdown.add<iron::Text>();
  countdown.add<AdCountdown>();

  // Named apart from the game's own buttons, so a key can be bound to it.
  iron::SceneObject& close = scene.create("ad_close", &full);
  auto& x = ui_rect(close, "top_right", -24, 24, 64, 64);
  x.colour = {0.35f, 0.35f, 0.4f};
  x.font_size = 36;
  x.label = "X";
  close.add<iron::Button>().on_click.add({panel.ref(), iron::kind_for<AdPanel>().operation("close"), {}});
}

/// A banner of the network's standard proportions at the top centre: a small house ad, with the
/// "Ad" mark, a picture and one line of text. Its Text keeps the placement for tools, unseen.
void banner_look(iron::SceneObject& banner) {
  iron::Scene& scene = banner.scene();
  auto& r = ui_rect(banner, "top", 0, 0, 480, 60);
  r.colour = {0.97f, 0.95f, 0.9f};
  banner.get<iron::Text>()->set_enabled(false);

  iron::SceneObject& picture = scene.create("ad_picture", &banner);
  ui_rect(picture, "left", 6, 0, 48, 48).colour = {0.2f, 0.45f, 0.8f};
  picture.add<iron::Image>();

  iron::SceneObject& line = scene.create("ad_line", &banner);
  auto& words = ui_rect(line, "fill", 0, 0, 0, 0);
  words.x = 60;  // clear of the picture on the left and the mark on the right
  words.opacity = 0;
  words.font_size = 22;
  words.text_colour = {0.1f, 0.1f, 0.12f};
  words.label = "Giant robots: play free";

  iron::SceneObject& mark = scene.create("ad_mark", &banner);
  auto& m = ui_rect(mark, "top_right", -4, 4, 34, 20);
  m.colour = {0.95f, 0.75f, 0.15f};
  m.font_size = 14;
  m.text_colour = {0.1f, 0.1f, 0.12f};
  m.label = "Ad";
}

}  // namespace

AdNetworks& AdNetworks::of(iron::Runtime& runtime) {
  if (auto* networks = runtime.service<AdNetworks>()) return *networks;
  return static_cast<AdNetworks&>(runtime.add_service(std::make_unique<AdNetworks>(runtime)));
}

AdNetworks::AdNetworks(iron::Runtime& runtime)
    : runtime_(runtime),
      show_seconds_(seconds_setting(runtime, "show_seconds", "0")),
      min_interval_(seconds_setting(runtime, "fullscreen_min_interval_s", "90")),
      first_(std::make_unique<VideoAdNetwork>(*this)),
      second_(std::make_unique<DisplayAdNetwork>(*this)) {
  const std::string fallback = runtime.setting("ads.default", "no-fill");
  for (std::string_view placement : kAdPlacements) {
    const std::string text = runtime.setting("ads." + std::string(placement), fallback);
    const auto behaviour = parse_ad_behaviour(text);
    if (!behaviour)
      runtime.log("ads: unknown behaviour '" + text + "' for " + std::string(placement) + ", using no-fill");
    behaviours_.emplace(placement, behaviour.value_or(AdBehaviour::kNoFill));
  }
}

AdNetworks::~AdNetworks() { token_->alive = false; }

AdBehaviour AdNetworks::behaviour(std::string_view placement) const {
  const auto it = behaviours_.find(placement);
  return it == behaviours_.end() ? AdBehaviour::kNoFill : it->second;
}

bool AdNetworks::set_behaviour(std::string_view placement, AdBehaviour behaviour) {
  const auto it = behaviours_.find(placement);
  if (it == behaviours_.end()) return false;
  it->second = behaviour;
  return true;
}

void AdNetworks::later(std::function<void()> delivery) {
  std::lock_guard lock(pending_mutex_);
  pending_.push_back(std::move(delivery));
}

void AdNetworks::pump() {
  // Only what was queued before this frame: deliveries that queue more wait for the next one.
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(pending_mutex_);
    due.swap(pending_);
  }
  for (auto& delivery : due) delivery();
  real_seconds_ += runtime_.clock().real_delta();
  if (show_seconds_ <= 0) return;
  // Real time: a paused game does not stop an advertisement.
  std::vector<int> played_out;
  for (auto& ad : full_screen_) {
    ad.seconds_left -= runtime_.clock().real_delta();
    if (ad.seconds_left <= 0) played_out.push_back(ad.id);
  }
  for (int id : played_out) end_full_screen(id, AdEnding::kPlayedOut);
  if (!full_screen_.empty()) show_full_screen();  // the countdown, on the wall clock
}

void AdNetworks::raise_on_callback_thread(std::vector<std::function<void()>> callbacks) {
  if (!callbacks_) callbacks_ = std::make_unique<CallbackThread>();
  callbacks_->run(std::move(callbacks));
}

std::thread::id AdNetworks::callback_thread_id() {
  if (!callbacks_) callbacks_ = std::make_unique<CallbackThread>();
  return callbacks_->id();
}

iron::SceneObject& AdNetworks::screen() {
  if (screen_) return *screen_;
  // Kept across loads: an ad put up just before a scene change stays on screen over the next one.
  iron::Scene& scene = runtime_.scene();
  iron::SceneObject& root = scene.create("AdScreen");
  scene.keep_across_loads(root);
  // Advertisements draw over the game's own interface, whatever scene comes after them.
  auto& layer = ui_rect(root, "fill", 0, 0, 0, 0);
  layer.opacity = 0;
  layer.layer = 1;
  iron::SceneObject& full = panel(root, "ad_fullscreen");
  auto& button = full.add<AdPanel>();
  full.add<iron::Button>().on_click.add({button.ref(), iron::kind_for<AdPanel>().operation("tap"), {}});
  full_screen_look(full, button);
  banner_look(panel(root, "ad_banner"));
  screen_ = root.ref();
  return root;
}

void AdNetworks::show_panel(const char* name, bool shown, std::string_view text) {
  iron::SceneObject* o = screen().child(name);
  if (shown) o->get<iron::Text>()->text = text;
  o->set_active(shown);
}

void AdNetworks::show_full_screen() {
  const bool shown = !full_screen_.empty();
  // An advertisement that stays on screen suspends the game under it, as a phone does; one that
  // ends with the next frame (headless runs) leaves game time alone.
  runtime_.clock().set_suspended(shown && show_seconds_ > 0);
  show_panel("ad_fullscreen", shown, shown ? full_screen_.back().placement : std::string());
  if (!shown) return;
  iron::SceneObject& full = *screen().child("ad_fullscreen");
  full.child("title")->get<iron::Text>()->text = "Advertisement";
  full.child("countdown")->get<AdCountdown>()->show();
}

void AdNetworks::put_up_full_screen(std::string_view placement, std::function<void()> on_tap,
                                    std::function<void(AdEnding)> on_end) {
  last_full_screen_at_ = real_seconds_;
  const int id = next_full_screen_id_++;
  full_screen_.push_back({id, std::string(placement), std::move(on_tap), std::move(on_end), show_seconds_});
  show_full_screen();
  report(std::string(placement) + " shown");
  if (show_seconds_ <= 0) later([this, id] { end_full_screen(id, AdEnding::kPlayedOut); });
}

void AdNetworks::end_full_screen(int id, AdEnding ending) {
  const auto it = std::find_if(full_screen_.begin(), full_screen_.end(), [id](auto& ad) { return ad.id == id; });
  if (it == full_screen_.end()) return;  // closed and played out in the same frame
  auto on_end = std::move(it->on_end);
  full_screen_.erase(it);
  show_full_screen();
  if (on_end) on_end(ending);
}

void AdNetworks::close_full_screen() {
  if (full_screen_.empty()) return;
  later([this, id = full_screen_.back().id] { end_full_screen(id, AdEnding::kClosedEarly); });
}

void AdNetworks::tap_full_screen() {
  if (!full_screen_.empty() && full_screen_.back().on_tap) full_screen_.back().on_tap();
}

float AdNetworks::full_screen_seconds_left() const {
  return full_screen_.empty() ? 0.0f : std::max(0.0f, full_screen_.back().seconds_left);
}

bool AdNetworks::held_back(std::string_view placement) const {
  return placement != kPlayersChoice && last_full_screen_at_ >= 0 &&
         real_seconds_ - last_full_screen_at_ < min_interval_;
}

void AdNetworks::put_up_banner(std::string_view placement) {
  ++banners_;
  show_panel("ad_banner", true, placement);
  report(std::string(placement) + " shown");
}

void AdNetworks::take_down_banner() {
  if (banners_ == 0) return;
  show_panel("ad_banner", --banners_ > 0, {});
}

void AdNetworks::report(std::string_view text) { runtime_.device().ad_event(text); }

}  // namespace kit
