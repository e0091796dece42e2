// The top banner of the second network. Each banner component initialises the network on its
// first frame and requests a banner there while `showBanner` is still true; the ways back to a
// menu clear that flag, so later scenes request none.
#pragma once

#include <optional>
#include <string>

#include "kits/ads/display_ad_network.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/runtime.h"

namespace game {

class BannerAd : public iron::Component {
 public:
  /// Ad-unit id; when the scene leaves it empty, the setting "ad_second_banner_unit".
  std::string adUnitId;
  /// The second network's application id; when the scene leaves it empty, "ad_second_app_id".
  std::string Appid;
  /// The class-wide values: one set per run, owned by the runtime and kept across scene loads.
  struct Wide {
    /// True at start; once false no further banner is requested.
    bool showBanner = true;
    /// The banner most recently requested; never destroyed by a scene load.
    std::optional<kit::BannerView> bannerView;
  };
  static Wide& wide(iron::Runtime& runtime) { return runtime.run_wide<Wide>(); }

  void on_first_frame() override;
  /// Destroys the banner held in `bannerView`, if any.
  static void DestroyBanner(iron::Runtime& runtime);

  static void declare(iron::Fields<BannerAd>& f);

 private:
  void RequestBanner();
};

}  // namespace game
