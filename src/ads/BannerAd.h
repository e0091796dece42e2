// The top banner of the second network. Each banner component initialises the network on its
// first frame and requests a banner there while `showBanner` is still true; the ways back to a
// menu clear that flag, so later scenes request none.
#pragma once

#include <optional>
#include <string>

#include "kits/ads/display_ad_network.h"
#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class BannerAd : public iron::Component {
 public:
  /// Ad-unit id; when the scene leaves it empty, the setting "ad_second_banner_unit".
  std::string adUnitId;
  /// The second network's application id; when the scene leaves it empty, "ad_second_app_id".
  std::string Appid;
  /// True at start; once false no further banner is requested.
  static inline iron::ClassWide<bool> showBanner{true};
  /// The banner most recently requested; never destroyed by a scene load.
  static inline iron::ClassWide<std::optional<kit::BannerView>> bannerView{std::nullopt};

  void on_first_frame() override;
  /// Destroys the banner held in `bannerView`, if any.
  static void DestroyBanner();

  static void declare(iron::Fields<BannerAd>& f);

 private:
  void RequestBanner();
};

}  // namespace game
