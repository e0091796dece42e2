/*
 * Passes each button press on to the ad components, looked up in the scene at that moment; when
 * the object or component is absent, the press does nothing.
 */
#include "ads/DemoScript.h"

#include "ads/RewardedVideo.h"
#include "ads/ad_requests.h"

namespace game {

void DemoScript::declare(iron::Fields<DemoScript>& f) {
  IRON_OPS(f, CallInterstitialAd, CallRewardedAd, CallOrvaAd);
}

void DemoScript::CallInterstitialAd() { ads::show_interstitial(scene()); }

void DemoScript::CallRewardedAd() {
  if (auto* video = ads::on_ads_manager<RewardedVideo>(scene())) video->ShowRewardedVideo();
}

void DemoScript::CallOrvaAd() { ads::show_video(scene()); }

IRON_COMPONENT(DemoScript);

}  // namespace game
