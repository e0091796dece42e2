/*
 * Keeps one interstitial requested ahead of time, so that a show can find it already loaded, and
 * hands over to the promotional one otherwise.
 */
#include "ads/InterstitialAds.h"

#include "ads/ad_requests.h"
#include "platform/runtime.h"

namespace game {

void InterstitialAds::declare(iron::Fields<InterstitialAds>& f) {
  IRON_FIELDS(f, AdUnitId);
  IRON_OPS(f, ShowInterstitial);
}

void InterstitialAds::on_first_frame() {
  if (AdUnitId.empty()) AdUnitId = runtime().setting("ad_second_interstitial_unit");
  RequestInterstitial();
}

void InterstitialAds::RequestInterstitial() {
  // emplace destroys the previous ad object before it builds the new one, so is_loaded answers for
  // the new request from here on.
  interstitial.emplace(runtime(), AdUnitId);
  interstitial->load_ad(kit::AdRequest::Builder().build());
}

void InterstitialAds::ShowInterstitial() {
  if (interstitial && interstitial->is_loaded()) {
    interstitial->show();
    RequestInterstitial();
    return;
  }
  ads::show_promotional_interstitial(scene());
}

IRON_COMPONENT(InterstitialAds);

}  // namespace game
