/*
 * Each request looks up its receiver by name in the given scene and calls it directly, so no
 * pointer is kept across scene loads.
 */
#include "ads/ad_requests.h"

#include "ads/InterstitialAds.h"
#include "ads/orvaAdManager.h"
#include "promo/Tiv_Ads.h"

namespace game::ads {

void show_video(iron::Scene& scene) {
  if (auto* manager = on_ads_manager<orvaAdManager>(scene)) manager->ShowAd();
}

void show_rewarded(iron::Scene& scene) {
  if (auto* manager = on_ads_manager<orvaAdManager>(scene)) manager->ShowRewardedAd();
}

void show_interstitial(iron::Scene& scene) {
  if (auto* interstitials = on_ads_manager<InterstitialAds>(scene)) interstitials->ShowInterstitial();
}

void show_promotional_interstitial(iron::Scene& scene) {
  // The promotion sits on an object of its own, so this lookup doesn't go through on_ads_manager.
  iron::SceneObject* holder = scene.find("Interstitial");
  if (!holder) return;
  if (auto* promotion = holder->get<Tiv_Ads>()) promotion->ShowInterstitial();
}

}  // namespace game::ads
