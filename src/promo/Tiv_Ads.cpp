/*
 * Shows a full-screen promotion from CallForData's record on request. Nothing changes on screen
 * until the picture, record and pacing checks pass; then the panel opens and a sequence reveals
 * its close button later. Both buttons end in the same closing step.
 */
#include "promo/Tiv_Ads.h"

#include "kits/ads/ad_networks.h"
#include "platform/runtime.h"
#include "platform/ui/visibility.h"
#include "promo/CallForData.h"

namespace game {

void Tiv_Ads::declare(iron::Fields<Tiv_Ads>& f) {
  IRON_FIELDS(f, count, MainImage, Name, interstitialPanel, CrossButton);
  IRON_OPS(f, ShowInterstitial, InstallNow, Cross);
}

void Tiv_Ads::ShowInterstitial() {
  const std::shared_ptr<PromotionRecord> record = CallForData::wide(runtime()).parseJSON;
  if (!CallForData::wide(runtime()).InterstitialAdsCP || !record || record->InterStitialImage.empty()) return;
  // Held to the networks' pacing: the player sees one full-screen ad, whoever's, per interval.
  kit::AdNetworks& networks = kit::AdNetworks::of(runtime());
  if (networks.held_back("promo.interstitial")) return;
  // Counted only after the checks have passed, so a refused call does not use up the interval.
  networks.count_full_screen();
  const auto& images = record->InterStitialImage;
  // `count` is left one past the entry shown, so the wrap happens here: with 3 pictures, 3 becomes
  // 0.
  if (count < 0 || static_cast<std::size_t>(count) >= images.size()) count = 0;
  const auto i = static_cast<std::size_t>(count);
  if (MainImage) MainImage->sprite = images[i];
  if (Name) Name->text = i < record->GameName.size() ? record->GameName[i] : std::string();
  GameLink = i < record->link.size() ? record->link[i] : std::string();
  iron::set_shown(interstitialPanel, true);
  start_sequence(ShowCross());
  ++count;
}

iron::Sequence Tiv_Ads::ShowCross() {
  co_await iron::wait_seconds(2.0);
  iron::set_shown(CrossButton, true);
}

void Tiv_Ads::InstallNow() {
  if (!GameLink.empty()) runtime().open_url(GameLink);
  Cross();
}

void Tiv_Ads::Cross() {
  iron::set_shown(interstitialPanel, false);
  // Hidden again so that the next promotion starts without it.
  iron::set_shown(CrossButton, false);
}

IRON_COMPONENT(Tiv_Ads);

}  // namespace game
