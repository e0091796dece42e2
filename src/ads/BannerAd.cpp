/*
 * Fills in ids the scene left empty, initialises the network and, while the run-wide flag allows,
 * requests a banner at the top.
 */
#include "ads/BannerAd.h"

#include "platform/runtime.h"

namespace game {

void BannerAd::declare(iron::Fields<BannerAd>& f) {
  IRON_FIELDS(f, adUnitId, Appid);
}

void BannerAd::on_first_frame() {
  if (Appid.empty()) Appid = runtime().setting("ad_second_app_id");
  if (adUnitId.empty()) adUnitId = runtime().setting("ad_second_banner_unit");
  kit::DisplayAdNetwork::of(runtime()).initialize(Appid);
  if (wide(runtime()).showBanner) RequestBanner();
}

void BannerAd::RequestBanner() {
  kit::BannerView view(runtime(), adUnitId, kit::AdSize::kBanner, kit::AdPosition::kTop);
  // Kept run-wide, not in the component, because the static DestroyBanner has only the runtime to
  // find it by.
  wide(runtime()).bannerView = view;
  view.load_ad(kit::AdRequest::Builder().build());
}

void BannerAd::DestroyBanner(iron::Runtime& runtime) {
  if (std::optional<kit::BannerView> view = wide(runtime).bannerView) view->destroy();
}

IRON_COMPONENT(BannerAd);

}  // namespace game
