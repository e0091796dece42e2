// The second network's interstitial, requested once at start and again after every show; the
// promotional interstitial stands in when none is loaded. Lives on "AdsManager".
#pragma once

#include <optional>
#include <string>

#include "kits/ads/display_ad_network.h"
#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class InterstitialAds : public iron::Component {
 public:
  /// The interstitial most recently requested; replaced by every request.
  std::optional<kit::InterstitialAd> interstitial;
  /// Ad-unit id; when the scene leaves it empty, the setting "ad_second_interstitial_unit".
  std::string AdUnitId;

  /// Requests the first interstitial.
  void on_first_frame() override;
  /// Shows the loaded interstitial and at once requests the next; without one, the promotional
  /// interstitial (no new request on that path: a failed load is never retried).
  void ShowInterstitial();
  void RequestInterstitial();

  static void declare(iron::Fields<InterstitialAds>& f);
};

}  // namespace game
