#include "kits/ads/ad_networks.h"

#include "kits/ads/callback_thread.h"
#include "kits/ads/display_ad_network.h"
#include "kits/ads/video_ad_network.h"
#include "platform/fields.h"
#include "platform/scene.h"
#include "platform/ui/widgets.h"

namespace kit {

namespace {

/// The full-screen advertisement's panel: a press on it is a tap on the ad.
class AdPanel : public iron::Component {
 public:
  void tap() { AdNetworks::of(runtime()).tap_full_screen(); }
  static void declare(iron::Fields<AdPanel>& f) { f.op("tap", &AdPanel::tap); }
};

iron::SceneObject& panel(iron::SceneObject& screen, const char* name) {
  iron::SceneObject& o = screen.scene().create(name, &screen);
  o.add<iron::Image>();
  o.add<iron::Text>();
  o.set_active(false);
  return o;
}

}  // namespace

AdNetworks& AdNetworks::of(iron::Runtime& runtime) {
  if (auto* networks = runtime.service<AdNetworks>()) return *networks;
  return static_cast<AdNetworks&>(runtime.add_service(std::make_unique<AdNetworks>(runtime)));
}

AdNetworks::AdNetworks(iron::Runtime& runtime)
    : runtime_(runtime),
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
  iron::SceneObject& full = panel(root, "ad_fullscreen");
  auto& button = full.add<AdPanel>();
  full.add<iron::Button>().on_click.add({button.ref(), iron::kind_for<AdPanel>().operation("tap"), {}});
  panel(root, "ad_banner");
  screen_ = root.ref();
  return root;
}

void AdNetworks::show_panel(const char* name, int count, std::string_view text) {
  iron::SceneObject* o = screen().child(name);
  if (count > 0) o->get<iron::Text>()->text = text;
  o->set_active(count > 0);
}

void AdNetworks::put_up_full_screen(std::string_view placement, std::function<void()> on_tap) {
  on_tap_ = std::move(on_tap);
  show_panel("ad_fullscreen", ++full_screen_ads_, placement);
  report(std::string(placement) + " shown");
}

void AdNetworks::take_down_full_screen() {
  if (full_screen_ads_ == 0) return;
  if (--full_screen_ads_ == 0) on_tap_ = nullptr;
  show_panel("ad_fullscreen", full_screen_ads_, {});
}

void AdNetworks::put_up_banner(std::string_view placement) {
  show_panel("ad_banner", ++banners_, placement);
  report(std::string(placement) + " shown");
}

void AdNetworks::take_down_banner() {
  if (banners_ == 0) return;
  show_panel("ad_banner", --banners_, {});
}

void AdNetworks::tap_full_screen() {
  if (on_tap_) on_tap_();
}

void AdNetworks::report(std::string_view text) { runtime_.device().ad_event(text); }

}  // namespace kit
