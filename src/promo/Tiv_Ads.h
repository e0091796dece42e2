// Tiv_Ads (the game's own promotional interstitial; not InterstitialAds, the ad network's): a
// full-screen advertisement for the publisher's other games, the last step of the interstitial
// fallbacks. Each call shows the next promoted game with an install button and a close button
// that appears after two seconds of game time.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ui/widgets.h"

namespace game {

class Tiv_Ads : public iron::Component {
 public:
  /// Index of the next game to show; 0 unless the scene sets it.
  int count = 0;
  /// Set in the scene: the full-screen picture and the game's name.
  iron::Ref<iron::Image> MainImage;
  iron::Ref<iron::Text> Name;
  /// Set in the scene: the panel, and its close button; both inactive until shown.
  iron::ObjRef interstitialPanel;
  iron::ObjRef CrossButton;
  /// Store link of the game on show.
  std::string GameLink;

  /// Shows the next promoted game; does nothing until every full-screen picture is downloaded,
  /// when there is no promoted game, or within the ad networks' interval between full-screen ads.
  void ShowInterstitial();
  /// Install button: opens the store page of the game on show and closes the panel.
  void InstallNow();
  /// Close button.
  void Cross();
  /// Reveals the close button after 2 s of game time.
  iron::Sequence ShowCross();

  static void declare(iron::Fields<Tiv_Ads>& f);
};

}  // namespace game
