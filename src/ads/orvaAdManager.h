// orvaAdManager (the first ad network's placements, on "AdsManager" beside the second network's
// InterstitialAds and RewardedVideo): the full-screen video with its fallback chain and the
// rewarded video that pays coins.
#pragma once

#include <string>

#include "kits/ads/video_ad_network.h"
#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class orvaAdManager : public iron::Component {
 public:
  /// The first network's game id; when the scene leaves it empty, the setting "ad_first_game_id".
  std::string OrvaAdId;
  /// Settings key that a finished rewarded video credits; set in the scene ("Score").
  std::string RewardPlayerPreference;
  /// Added to that key per finished rewarded video; set in the scene.
  int AmountOfReward = 0;

  /// Initialises the first network, test mode off.
  void on_first_frame() override;

  /// The default placement's video if it is ready, else the second network's rewarded video
  /// (which falls back further on its own).
  void ShowAd();
  /// The paying rewarded video; nothing at all when "rewardedVideo" is not ready.
  void ShowRewardedAd();
  /// The rewarded video without pay, else ShowAd.
  void ShowRewardedAd_withoutReward();
  bool CheckOrvaVideo();
  bool CheckOrvaRewardedVideo();
  /// The result of a paying rewarded video: logged, and `AmountOfReward` credited when finished.
  void HandleShowResult(kit::ShowResult result);

  static void declare(iron::Fields<orvaAdManager>& f);

 private:
  void show_rewarded(bool pays);
  void log_result(kit::ShowResult result);
};

}  // namespace game
