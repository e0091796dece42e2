// The stand-in advertisements as a player sees them in the window.
#include <gtest/gtest.h>

#include "kits/ads/ad_networks.h"
#include "offscreen.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_input.h"

using namespace testing_support;

namespace {

const Rgb kHud{230, 25, 25};
const Rgb kCover{25, 204, 51};

/// A red HUD panel over the lower half of a known sky: the scene an ad goes over.
const char* kScene = R"({"objects": [
  {"name": "Env", "components": [{"type": "Environment", "sky": [0.2, 0.4, 0.8]}]},
  {"name": "Hud", "components": [
    {"type": "UiRect", "anchor": "bottom", "width": 1280, "height": 360, "colour": [0.9, 0.1, 0.1]}]}]})";

/// A scene whose interface covers the whole screen in green.
const char* kCovered = R"({"objects": [
  {"name": "Cover", "components": [{"type": "UiRect", "anchor": "fill", "colour": [0.1, 0.8, 0.2]}]}]})";

/// Full-screen ads that play far longer than a test runs, so only the close mark ends them.
iron::RuntimeConfig ads_that_stay() {
  iron::RuntimeConfig config;
  config.settings = {{"ads.show_seconds", "600"}};
  return config;
}

class RenderAds : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(screen_.ready()); }
  kit::AdNetworks& networks() { return kit::AdNetworks::of(game_.runtime()); }
  Picture draw() {
    game_.frames(1);
    return screen_.draw(game_.scene());
  }
  /// Pixels of the window's row `y` (a fraction of its height) unlike `colour`.
  int unlike_in_row(const Picture& p, Rgb colour, float y) const {
    const int row = int(y * p.height);
    return p.count_unlike(colour, 0, row, p.width, row + 1);
  }
  Offscreen screen_{640, 360};
  std::vector<kit::AdEnding> endings_;
  int p_width() const { return screen_.width(); }
  TestGame game_{{{"S", kScene}, {"Covered", kCovered}}, ads_that_stay()};
};

TEST_F(RenderAds, AFullScreenAdCoversTheSceneUntilItsCloseMarkIsPressed) {
  const Picture before = draw();
  ASSERT_LT(before.at(320, 60).distance(kSky), 30);
  ASSERT_LT(before.at(320, 300).distance(kHud), 30);

  networks().put_up_full_screen("first.interstitial", {}, [this](kit::AdEnding e) { endings_.push_back(e); });
  const Picture up = draw();
  // Dark wherever no words are, over the sky and the HUD alike, out to its edges.
  for (const auto& [x, y] : {std::pair{40, 150}, std::pair{40, 300}, std::pair{600, 200}, std::pair{320, 3},
                             std::pair{320, 357}}) {
    EXPECT_LT(up.at(x, y).brightness(), 120) << x << "," << y;
    EXPECT_GT(up.at(x, y).distance(kHud), 150) << x << "," << y;
  }
  // Words: the title across the middle, the countdown near the bottom.
  const Rgb dark = up.at(40, 150);
  EXPECT_GT(up.count_unlike(dark, 100, 120, 540, 200), 300) << "title";
  EXPECT_GT(up.count_unlike(dark, 170, 298, 470, 332), 50) << "countdown";
  // The close mark: a lighter square in the top right corner.
  EXPECT_GT(up.at(612, 22).brightness(), dark.brightness() + 100);

  // A finger on the close mark, where it is drawn, closes the ad early.
  const iron::UiScreen screen = iron::ui_screen(screen_.width(), screen_.height());
  iron::UiInput input;
  input.pointer_down(game_.scene(), "finger", screen, 612 / screen.scale, 22 / screen.scale);
  input.pointer_up("finger", screen, 612 / screen.scale, 22 / screen.scale);
  const Picture down = draw();
  EXPECT_EQ(endings_, std::vector<kit::AdEnding>{kit::AdEnding::kClosedEarly});
  EXPECT_LT(down.at(320, 60).distance(kSky), 30);
  EXPECT_LT(down.at(320, 300).distance(kHud), 30);
}

TEST_F(RenderAds, ABannerIsAStripAtTheTopCentreOnly) {
  networks().put_up_banner("second.banner");
  const Picture up = draw();
  const Rgb strip = up.at(p_width() / 2, 4);
  EXPECT_GT(strip.distance(kSky), 150);
  EXPECT_GT(unlike_in_row(up, strip, 0.05f), 20) << "the banner's words";
  EXPECT_LT(up.at(10, 4).distance(kSky), 30) << "the corners are left free";
  EXPECT_EQ(unlike_in_row(up, kSky, 0.3f), 0) << "the sky below the strip";
  EXPECT_EQ(unlike_in_row(up, kHud, 0.9f), 0) << "the HUD is left alone";
}

TEST_F(RenderAds, AdsPutUpInOneSceneDrawOverTheNextScenesInterface) {
  networks().put_up_banner("second.banner");
  draw();
  game_.runtime().load_scene("Covered");
  const Picture p = draw();
  ASSERT_LT(p.at(10, 300).distance(kCover), 30) << "the next scene's panel covers the screen";
  EXPECT_GT(p.at(p_width() / 2, 4).distance(kCover), 150) << "the banner over it";

  networks().put_up_full_screen("second.interstitial", {}, {});
  const Picture full = draw();
  EXPECT_LT(full.at(40, 300).brightness(), 120) << "the full-screen ad over it";
}

}  // namespace
