/*
 * Runs a cycle of load, show and reload on the network's shared rewarded video. The first frame
 * connects the handlers and then requests a video; the closed event requests the next one.
 * Handlers push their lines into log_, and on_after_frame drains it to the device. A show without
 * a loaded video goes on to InterstitialAds, which has a fallback of its own.
 */
#include "ads/RewardedVideo.h"

#include <sstream>

#include "ads/InterstitialAds.h"
#include "ads/ad_requests.h"
#include "platform/runtime.h"

namespace game {

void RewardedVideo::declare(iron::Fields<RewardedVideo>& f) {
  IRON_FIELDS(f, AdUnit);
  IRON_OPS(f, ShowRewardedVideo);
}

void RewardedVideo::on_first_frame() {
  if (AdUnit.empty()) AdUnit = runtime().setting("ad_second_rewarded_unit");
  rewardBasedVideo = &kit::DisplayAdNetwork::of(runtime()).rewarded_video();
  // The subscriptions end with this object; the network raises nothing while the game thread runs,
  // so the object can't go away under a handler.
  const iron::LifeTokenPtr& owner = object().token();
  rewardBasedVideo->loaded.connect(owner, [this] { HandleRewardBasedVideoLoaded(); });
  rewardBasedVideo->failed_to_load.connect(
      owner, [this](const std::string& message) { HandleRewardBasedVideoFailedToLoad(message); });
  rewardBasedVideo->opening.connect(owner, [this] { HandleRewardBasedVideoOpened(); });
  rewardBasedVideo->started.connect(owner, [this] { HandleRewardBasedVideoStarted(); });
  rewardBasedVideo->rewarded.connect(owner,
                                     [this](const kit::Reward& reward) { HandleRewardBasedVideoRewarded(reward); });
  rewardBasedVideo->closed.connect(owner, [this] { HandleRewardBasedVideoClosed(); });
  rewardBasedVideo->left_application.connect(owner, [this] { HandleRewardBasedVideoLeftApplication(); });
  // Requested last: with the handlers already connected, the events of the first load reach them
  // however soon they come.
  RequestRewardBasedVideo();
}

void RewardedVideo::on_after_frame() { log_.drain_to(runtime().device()); }

void RewardedVideo::RequestRewardBasedVideo() {
  // A close calls this on the callback thread. on_first_frame sets the pointer and AdUnit before
  // it connects the handlers, so both are ready by then; a call before the first frame finds a
  // null pointer and requests nothing.
  if (rewardBasedVideo) rewardBasedVideo->load_ad(kit::AdRequest::Builder().build(), AdUnit);
}

void RewardedVideo::ShowRewardedVideo() {
  if (rewardBasedVideo && rewardBasedVideo->is_loaded()) {
    // No request follows here, unlike in InterstitialAds: the next one waits for the closed event.
    rewardBasedVideo->show();
    return;
  }
  if (auto* interstitials = ads::on_ads_manager<InterstitialAds>(scene())) interstitials->ShowInterstitial();
}

void RewardedVideo::HandleRewardBasedVideoLoaded() { log_.push("HandleRewardBasedVideoLoaded event received"); }

void RewardedVideo::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  log_.push("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void RewardedVideo::HandleRewardBasedVideoOpened() { log_.push("HandleRewardBasedVideoOpened event received"); }

void RewardedVideo::HandleRewardBasedVideoStarted() { log_.push("HandleRewardBasedVideoStarted event received"); }

void RewardedVideo::HandleRewardBasedVideoRewarded(const kit::Reward& reward) {
  std::ostringstream line;
  // The reward goes into the log line and no balance changes: amount 10 and type coins give
  // "received for 10 coins".
  line << "HandleRewardBasedVideoRewarded event received for " << reward.amount << " " << reward.type;
  log_.push(line.str());
}

void RewardedVideo::HandleRewardBasedVideoClosed() {
  log_.push("HandleRewardBasedVideoClosed event received");
  RequestRewardBasedVideo();
}

void RewardedVideo::HandleRewardBasedVideoLeftApplication() {
  log_.push("HandleRewardBasedVideoLeftApplication event received");
}

IRON_COMPONENT(RewardedVideo);

}  // namespace game
