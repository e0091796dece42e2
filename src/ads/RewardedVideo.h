// The second network's rewarded video: a fallback that pays nothing. Its events arrive on the
// network's callback thread, so the handlers only queue log lines and request the next video.
// Lives on "AdsManager".
#pragma once

#include <string>

#include "kits/ads/display_ad_network.h"
#include "platform/component.h"
#include "platform/device.h"
#include "platform/fields.h"

namespace game {

class RewardedVideo : public iron::Component {
 public:
  /// Ad-unit id; when the scene leaves it empty, the setting "ad_second_rewarded_unit".
  std::string AdUnit;
  /// The network's one shared rewarded video, taken on the first frame; lives with the runtime.
  kit::RewardedVideoAd* rewardBasedVideo = nullptr;

  /// Takes the shared video, subscribes the seven handlers and requests a video.
  void on_first_frame() override;
  /// Hands the lines the handlers wrote to the debug log, in their order.
  void on_after_frame() override;

  /// Shows the loaded video; without one, `InterstitialAds.ShowInterstitial` on "AdsManager".
  void ShowRewardedVideo();
  /// Any thread.
  void RequestRewardBasedVideo();

  // Handlers, called on the network's callback thread.
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(const kit::Reward& reward);
  /// Also requests the next video.
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

  static void declare(iron::Fields<RewardedVideo>& f);

 private:
  iron::LogQueue log_;
};

}  // namespace game
