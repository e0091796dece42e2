/*
 * Simulates an ad network whose outcomes follow the behaviour that AdNetworks holds for each
 * placement name. Loads are queued with AdNetworks::later, so an ad can be shown only once its
 * queued load has run. Banners and interstitials keep their state in a shared block that queued
 * work also holds, so a load can finish after its handle is gone. The rewarded video captures
 * itself instead, must outlive its queued work, and hands its events to the callback thread.
 */
#include "kits/ads/display_ad_network.h"

#include "kits/ads/ad_networks.h"

namespace kit {

namespace {
constexpr const char* kBanner = "second.banner";
constexpr const char* kInterstitial = "second.interstitial";
constexpr const char* kRewarded = "second.rewarded";
}  // namespace

DisplayAdNetwork& DisplayAdNetwork::of(iron::Runtime& runtime) { return AdNetworks::of(runtime).second(); }

DisplayAdNetwork::DisplayAdNetwork(AdNetworks& networks)
    : networks_(networks), rewarded_(std::make_unique<RewardedVideoAd>(networks)) {}

DisplayAdNetwork::~DisplayAdNetwork() = default;

void DisplayAdNetwork::initialize(std::function<void()> on_done) {
  // An empty function is dropped here, because calling it later would throw.
  if (on_done) networks_.later(std::move(on_done));
}

// --- Banner ---------------------------------------------------------------------------------

struct BannerView::State {
  iron::Ref<AdNetworks> networks;
  std::string ad_unit_id;
  bool loading = false;
  bool shown = false;
  bool destroyed = false;
};

BannerView::BannerView(iron::Runtime& runtime, std::string ad_unit_id, AdSize /*size*/, AdPosition /*position*/)
    : state_(std::make_shared<State>(State{AdNetworks::of(runtime).ref(), std::move(ad_unit_id)})) {}

void BannerView::load_ad(const AdRequest& /*request*/) {
  AdNetworks* networks = state_->networks.get();
  // The loading flag keeps repeated calls from queuing a second load. A load that failed clears it
  // and may be tried again, but a destroyed banner stays destroyed.
  if (!networks || state_->destroyed || state_->loading || state_->shown) return;
  state_->loading = true;
  networks->later([state = state_, networks] {
    state->loading = false;
    // destroy() may have run since the load was queued; without this check the banner would go up
    // after it.
    if (state->destroyed || state->ad_unit_id.empty()) return;
    const AdBehaviour behaviour = networks->behaviour(kBanner);
    if (behaviour == AdBehaviour::kNoFill || behaviour == AdBehaviour::kFailShow) return;
    state->shown = true;
    networks->put_up_banner(kBanner);
  });
}

void BannerView::destroy() {
  state_->destroyed = true;
  // During a load nothing is up yet, so the flag set above is enough: the queued load sees it and
  // stops. Clearing shown keeps a second destroy() from taking a banner down again.
  if (!state_->shown) return;
  state_->shown = false;
  if (AdNetworks* networks = state_->networks.get()) networks->take_down_banner();
}

bool BannerView::shown() const { return state_->shown; }

// --- Interstitial ---------------------------------------------------------------------------

struct InterstitialAd::State {
  iron::Ref<AdNetworks> networks;
  std::string ad_unit_id;
  bool loaded = false;
};

InterstitialAd::InterstitialAd(iron::Runtime& runtime, std::string ad_unit_id)
    : state_(std::make_shared<State>(State{AdNetworks::of(runtime).ref(), std::move(ad_unit_id)})) {}

void InterstitialAd::load_ad(const AdRequest& /*request*/) {
  AdNetworks* networks = state_->networks.get();
  if (!networks) return;
  networks->later([state = state_, networks] {
    // The result replaces the old one, so a reload without fill loses an ad that was ready.
    // Fail-show still counts as loaded and fails in show().
    state->loaded = !state->ad_unit_id.empty() && networks->behaviour(kInterstitial) != AdBehaviour::kNoFill;
  });
}

bool InterstitialAd::is_loaded() const {
  const AdNetworks* networks = state_->networks.get();
  return state_->loaded && networks && !networks->held_back(kInterstitial);
}

void InterstitialAd::show() {
  AdNetworks* networks = state_->networks.get();
  // This also covers networks being null, which is_loaded() reports as not loaded.
  if (!is_loaded()) return;
  // Cleared before the behaviour is checked, so a failed showing uses up the ad too.
  state_->loaded = false;
  if (networks->behaviour(kInterstitial) == AdBehaviour::kFailShow) return;
  networks->put_up_full_screen(kInterstitial, {}, {});
}

// --- Rewarded video -------------------------------------------------------------------------

void RewardedVideoAd::load_ad(const AdRequest& /*request*/, const std::string& ad_unit_id) {
  networks_.later([this, ad_unit_id] {
    // A missing id takes precedence over no-fill when both apply.
    const char* failure = ad_unit_id.empty()                                       ? kNoAdUnitMessage
                          : networks_.behaviour(kRewarded) == AdBehaviour::kNoFill ? kNoFillMessage
                                                                                   : nullptr;
    // Set before the event is raised, so a handler of loaded finds the flag already up.
    loaded_ = failure == nullptr;
    if (failure)
      raise({[this, message = std::string(failure)] { failed_to_load.emit(message); }});
    else
      raise({[this] { loaded.emit(); }});
  });
}

bool RewardedVideoAd::is_loaded() const { return loaded_ && !networks_.held_back(kRewarded); }

void RewardedVideoAd::show() {
  if (!is_loaded()) return;
  loaded_ = false;
  const AdBehaviour behaviour = networks_.behaviour(kRewarded);
  if (behaviour == AdBehaviour::kFailShow) {
    networks_.report(std::string(kRewarded) + " failed");
    return;
  }
  // Fixed when the video starts; a behaviour changed during play affects later videos.
  const bool plays_to_end = behaviour != AdBehaviour::kSkip;
  networks_.put_up_full_screen(
      kRewarded, [this] { networks_.later([this] { raise({[this] { left_application.emit(); }}); }); },
      [this, plays_to_end](AdEnding ending) {
        // Both must hold: a kSkip video that reaches kPlayedOut still counts as skipped, and so
        // does an ordinary one closed early.
        const bool watched = plays_to_end && ending == AdEnding::kPlayedOut;
        // The network closes a frame after the video ends, after opening and started have come.
        networks_.later([this, watched] {
          networks_.report(std::string(kRewarded) + (watched ? " finished" : " skipped"));
          std::vector<std::function<void()>> events;
          // Put ahead of closed in the same batch; a skipped video raises closed alone.
          if (watched) events.push_back([this] { rewarded.emit(kReward); });
          events.push_back([this] { closed.emit(); });
          raise(std::move(events));
        });
      });
  networks_.later([this] { raise({[this] { opening.emit(); }, [this] { started.emit(); }}); });
}

void RewardedVideoAd::raise(std::vector<std::function<void()>> events) {
  networks_.raise_on_callback_thread(std::move(events));
}

}  // namespace kit
