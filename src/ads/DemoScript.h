// Test buttons that ask "AdsManager" for each kind of advertisement.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class DemoScript : public iron::Component {
 public:
  void CallInterstitialAd();
  void CallRewardedAd();
  void CallOrvaAd();
  static void declare(iron::Fields<DemoScript>& f);
};

}  // namespace game
