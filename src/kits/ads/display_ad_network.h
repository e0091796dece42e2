// Stand-in for the second ad network's SDK: a banner at the top of the screen, interstitials, and
// one shared rewarded video whose events come on the network's own callback thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/signal.h"

namespace iron {
class Runtime;
}

namespace kit {

class AdNetworks;
class RewardedVideoAd;

/// What a load asks for. The game sends plain requests: no targeting, keywords or test devices.
class AdRequest {
 public:
  class Builder {
   public:
    AdRequest build() const { return AdRequest(); }
  };
};

/// The network's standard banner, 320 × 50 reference pixels.
enum class AdSize { kBanner };
enum class AdPosition { kTop, kBottom };

/// The message of a failed load when the network has no advertisement to give.
inline constexpr const char* kNoFillMessage = "No fill";
/// The message of a failed load without an ad-unit identifier.
inline constexpr const char* kNoAdUnitMessage = "Missing ad unit id";

class DisplayAdNetwork {
 public:
  /// The runtime's second network.
  static DisplayAdNetwork& of(iron::Runtime& runtime);
  explicit DisplayAdNetwork(AdNetworks& networks);
  ~DisplayAdNetwork();

  /// Loads need no initialisation (the network initialises itself on the first request); the
  /// application id only names the game to the network.
  void initialize(const std::string& app_id) { app_id_ = app_id; }
  /// Calls `on_done` on the game thread in the next frame.
  void initialize(std::function<void()> on_done);
  const std::string& app_id() const { return app_id_; }

  /// The one rewarded video of the network, shared by everyone who asks.
  RewardedVideoAd& rewarded_video() { return *rewarded_; }

 private:
  AdNetworks& networks_;
  std::string app_id_;
  std::unique_ptr<RewardedVideoAd> rewarded_;
};

/// A banner slot. Copies share the banner. A loaded banner shows at once and stays until destroyed,
/// over every later scene; one that is never destroyed stays up even when no one holds it.
class BannerView {
 public:
  BannerView(iron::Runtime& runtime, std::string ad_unit_id, AdSize size, AdPosition position);
  /// The banner shows from the next frame, unless the placement is no-fill (nothing comes) or
  /// fail-show (it loads but never shows). A second load of a shown banner changes nothing.
  void load_ad(const AdRequest& request);
  void destroy();
  bool shown() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

/// One interstitial: loaded once, shown once. Copies share it.
class InterstitialAd {
 public:
  InterstitialAd(iron::Runtime& runtime, std::string ad_unit_id);
  /// Loaded from the next frame unless the placement is no-fill; a failed load is not reported.
  void load_ad(const AdRequest& request);
  /// Loaded and not held back by the pacing of full-screen ads (AdNetworks::held_back).
  bool is_loaded() const;
  /// A loaded interstitial is used up: it goes on screen for as long as full-screen ads play (or,
  /// when showing fails, nowhere). Without a loaded ad nothing happens.
  void show();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

struct Reward {
  std::string type;
  double amount = 0;
};

/// The network's shared rewarded video. Its events are raised on the callback thread, never on the
/// game thread: handlers may only do thread-safe things.
class RewardedVideoAd {
 public:
  /// What a watched video grants (the game decides whether to pay anything).
  static inline const Reward kReward{"coins", 10};

  explicit RewardedVideoAd(AdNetworks& networks) : networks_(networks) {}

  iron::Signal<> loaded;
  iron::Signal<const std::string&> failed_to_load;
  iron::Signal<> opening;
  iron::Signal<> started;
  iron::Signal<const Reward&> rewarded;
  iron::Signal<> closed;
  iron::Signal<> left_application;

  /// Any thread. In the next frame: loaded, or failed to load with a message (no-fill, or no
  /// ad-unit id).
  void load_ad(const AdRequest& request, const std::string& ad_unit_id);
  /// Loaded and not held back by the pacing of full-screen ads (AdNetworks::held_back).
  bool is_loaded() const;
  /// Game thread. Uses up a loaded video: opening and started come in the next frame; in the
  /// frame after the video ends, rewarded (only when it played to the end, not skipped or closed
  /// early) and closed. A tap on the video while it plays raises left-application. When showing
  /// fails nothing is raised. Without a loaded video nothing happens.
  void show();

 private:
  void raise(std::vector<std::function<void()>> events);

  AdNetworks& networks_;
  bool loaded_ = false;
};

}  // namespace kit
