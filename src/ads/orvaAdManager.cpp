/*
 * Plays the first network's videos and pays coins for rewarded ones watched to the end. Each show
 * method first asks the network whether its placement is ready, and two of them pass the request
 * on when it is not. Both rewarded variants meet in show_rewarded, whose callback brings the
 * result back to this component in a later frame.
 */
#include "ads/orvaAdManager.h"

#include "ads/RewardedVideo.h"
#include "ads/ad_requests.h"
#include "platform/runtime.h"
#include "shared/coins.h"

namespace game {

namespace {
constexpr const char* kRewardedPlacement = "rewardedVideo";
}  // namespace

void orvaAdManager::declare(iron::Fields<orvaAdManager>& f) {
  IRON_FIELDS(f, OrvaAdId, RewardPlayerPreference, AmountOfReward);
  IRON_OPS(f, ShowAd, ShowRewardedAd, ShowRewardedAd_withoutReward);
}

void orvaAdManager::on_first_frame() {
  if (OrvaAdId.empty()) OrvaAdId = runtime().setting("ad_first_game_id");
  kit::VideoAdNetwork::of(runtime()).initialize(OrvaAdId, false);
}

bool orvaAdManager::CheckOrvaVideo() { return kit::VideoAdNetwork::of(runtime()).is_ready(); }

bool orvaAdManager::CheckOrvaRewardedVideo() {
  return kit::VideoAdNetwork::of(runtime()).is_ready(kRewardedPlacement);
}

void orvaAdManager::ShowAd() {
  if (CheckOrvaVideo()) {
    kit::VideoAdNetwork::of(runtime()).show();
    return;
  }
  if (auto* video = ads::on_ads_manager<RewardedVideo>(scene())) video->ShowRewardedVideo();
}

void orvaAdManager::ShowRewardedAd() {
  if (CheckOrvaRewardedVideo()) show_rewarded(true);
}

void orvaAdManager::ShowRewardedAd_withoutReward() {
  if (CheckOrvaRewardedVideo()) {
    show_rewarded(false);
    return;
  }
  // Goes through the object named "AdsManager" rather than calling its own ShowAd, so without that
  // object the request ends here.
  if (auto* manager = ads::on_ads_manager<orvaAdManager>(scene())) manager->ShowAd();
}

void orvaAdManager::show_rewarded(bool pays) {
  // The result comes in a later frame; by then this object may be gone.
  kit::ShowOptions options{[self = ref<orvaAdManager>(), pays](kit::ShowResult result) {
    if (!self) return;
    // Both variants log the result, but only the paying one goes on to add_coins.
    if (pays)
      self->HandleShowResult(result);
    else
      self->log_result(result);
  }};
  kit::VideoAdNetwork::of(runtime()).show(kRewardedPlacement, std::move(options));
}

void orvaAdManager::HandleShowResult(kit::ShowResult result) {
  log_result(result);
  // A skipped or failed video credits nothing: with AmountOfReward at 50, only kFinished adds 50
  // to the key.
  if (result != kit::ShowResult::kFinished) return;
  add_coins(runtime().store(), RewardPlayerPreference, AmountOfReward);
}

void orvaAdManager::log_result(kit::ShowResult result) {
  switch (result) {
    case kit::ShowResult::kFailed: runtime().log("The ad failed to be shown."); break;
    case kit::ShowResult::kSkipped: runtime().log("The ad was skipped before reaching the end."); break;
    case kit::ShowResult::kFinished: runtime().log("The ad was successfully shown."); break;
  }
}

IRON_COMPONENT(orvaAdManager);

}  // namespace game
