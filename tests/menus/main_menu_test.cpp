// The main menu: the start-up loading bar, the sound toggle across visits, the coin text and the
// ways out of the game.
#include <gtest/gtest.h>

#include <string>

#include "menus/Handling.h"
#include "menus/menu_scenes.h"
#include "platform/ui/widgets.h"
#include "support/test_game.h"

using menu_test::kEmptyScene;
using testing_support::TestGame;

namespace {

/// The menu; its bar's fill is set by the test, or by a fill animation of `fill_seconds`.
std::string menu_scene(float fill_seconds = 0) {
  // The bar's component list is spliced into the scene text below. Without the fill animation
  // nothing moves the bar, so a test has full control of its value.
  const std::string bar = fill_seconds > 0
                              ? R"([{"type": "Image"}, {"type": "LoadingBarFill", "seconds": )" +
                                    std::to_string(fill_seconds) + "}]"
                              : R"([{"type": "Image"}])";
  // The sound-off picture and both exit panels start inactive, as the tests expect to see them
  // appear. The names given to "Handling" must match the objects above it.
  return R"({"objects": [
  {"name": "Score", "components": [{"type": "Text", "text": "?"}]},
  {"name": "b_g_img", "components": [{"type": "Image"}]},
  {"name": "loading_img", "components": )" + bar + R"(},
  {"name": "VolumeOn", "components": [{"type": "Image"}]},
  {"name": "VolumeOff", "active": false, "components": [{"type": "Image"}]},
  {"name": "CP_Pannel"},
  {"name": "rate_exit_canvas", "active": false},
  {"name": "exit_canvas", "active": false},
  {"name": "Menu", "components": [{"type": "Handling", "rate_exit_canvas": "rate_exit_canvas",
    "exit_canvas": "exit_canvas", "VolumeOn": "VolumeOn", "VolumeOff": "VolumeOff", "CP_Pannel": "CP_Pannel",
    "b_g_img": "b_g_img", "loading_img": "loading_img", "Score": "Score"}]}
]})";
}

// The fixture's bar has no fill animation, so in these tests the start-up cover stays until a test
// fills the bar.
class MainMenu : public testing::Test {
 protected:
  MainMenu() : game_({{"MainMenu", menu_scene()}, {"InappScene", kEmptyScene}}, menu_test::serving_ads()) {}
  game::Handling& menu() { return game_.get<game::Handling>("Menu"); }
  bool active(const char* name) { return game_.object(name).active_self(); }
  // Leaves the menu and asks for it again. The second load is only requested here, so the caller
  // must run a frame before it looks at the new menu.
  void revisit() {
    game_.runtime().load_scene("InappScene");
    game_.frames(1);
    game_.runtime().load_scene("MainMenu");
  }
  TestGame game_;
};

TEST_F(MainMenu, StartUpBarStaysUntilItReadsExactlyFullOnTheFirstVisitOnly) {
  auto& bar = game_.get<iron::Image>("loading_img");
  // 0.999 is there to show that a nearly full bar does not count: the cover goes at 1 and not
  // before.
  for (float fill : {0.0f, 0.5f, 0.999f}) {
    bar.set_fill(fill);
    game_.frames(10);
    EXPECT_TRUE(active("b_g_img")) << fill;
    EXPECT_TRUE(active("loading_img")) << fill;
  }
  bar.set_fill(1.0f);
  game_.frames(1);
  EXPECT_FALSE(active("b_g_img"));
  EXPECT_FALSE(active("loading_img"));
  // This flag is kept for the run and not for the scene, which is how a later visit knows to skip
  // the bar.
  EXPECT_FALSE(game::Handling::wide(game_.runtime()).need_bar);
}

TEST(MainMenuBar, FillsOverItsSecondsOnceARunAndIsHiddenAtOnceOnLaterVisits) {
  TestGame game({{"MainMenu", menu_scene(1.0f)}, {"InappScene", kEmptyScene}});
  // Stops 0.05 s short of the one-second fill. The 0.1 s below then ends as far past it, which
  // leaves a few frames of tolerance on either side.
  game.seconds(0.95);
  EXPECT_LT(game.get<iron::Image>("loading_img").fill(), 1.0f);
  EXPECT_TRUE(game.object("b_g_img").active_self());
  game.seconds(0.1);
  EXPECT_FALSE(game.object("b_g_img").active_self());
  game.runtime().load_scene("InappScene");
  game.frames(1);
  game.runtime().load_scene("MainMenu");
  game.frames(1);
  // The nearly empty bar proves that the cover was not hidden by a full one, but by what the run
  // remembers.
  EXPECT_LT(game.get<iron::Image>("loading_img").fill(), 0.1f) << "the new bar starts empty";
  EXPECT_FALSE(game.object("b_g_img").active_self()) << "yet it and the cover are gone in the first frame";
  EXPECT_FALSE(game.object("loading_img").active_self());
}

TEST_F(MainMenu, SoundToggleIsNotRememberedButTheVolumeIs) {
  game_.frames(1);
  struct Press {
    float volume;
    bool off_picture;
  };
  // Presses the toggle once, then checks the volume and both pictures, which must always be
  // opposite to each other.
  auto press = [&](const Press& expected) {
    menu().VolumeHandler();
    EXPECT_EQ(game_.runtime().listener_volume(), expected.volume);
    EXPECT_EQ(active("VolumeOff"), expected.off_picture);
    EXPECT_EQ(active("VolumeOn"), !expected.off_picture);
  };
  press({0.0f, true});
  press({1.0f, false});
  press({0.0f, true});
  // The last press left the sound off. The volume belongs to the run and survives the scene
  // change, while the toggle is part of the menu and is made anew.
  revisit();
  game_.frames(1);
  EXPECT_EQ(game_.runtime().listener_volume(), 0.0f) << "the volume stays as last set";
  // The first press therefore sets 0 a second time, and it takes another one to bring the sound
  // back.
  press({0.0f, true});  // the new menu's toggle starts on again
  press({1.0f, false});
}

TEST_F(MainMenu, CoinTextShowsTheBalanceOnTheFirstFrameOnly) {
  game_.frames(1);
  EXPECT_EQ(game_.get<iron::Text>("Score").text, "0") << "an empty store";
  // Changed after the menu's first frame, so the text must keep its old value until the menu is
  // loaded again.
  game_.store().set_int("Score", 1234);
  game_.frames(1);
  EXPECT_EQ(game_.get<iron::Text>("Score").text, "0");
  revisit();
  game_.frames(1);
  EXPECT_EQ(game_.get<iron::Text>("Score").text, "1234");
}

TEST_F(MainMenu, KeepsTheScreenAwake) {
  game_.frames(1);
  bool awake = false;
  // A negative timeout is the value looked for, anywhere in the log. The kind is tested first, so
  // only the text of sleep entries is parsed as a number.
  for (auto& e : game_.device().entries())
    awake = awake || (e.kind == iron::RecordingDevice::Entry::Kind::kSleepTimeout && std::stoi(e.text) < 0);
  EXPECT_TRUE(awake);
}

TEST_F(MainMenu, RatingOpensTheStorePageAndLeavesTheGameRunning) {
  game_.frames(1);
  menu().rate_exit();
  EXPECT_TRUE(active("rate_exit_canvas"));
  menu().rate_yes();
  EXPECT_FALSE(active("rate_exit_canvas"));
  EXPECT_FALSE(active("exit_canvas"));
  EXPECT_EQ(game_.store().get_int("rated", 0), 1);
  EXPECT_FALSE(game_.runtime().quit_requested());
  menu().moreapps();
  std::vector<std::string> urls;
  for (auto& e : game_.device().entries())
    if (e.kind == iron::RecordingDevice::Entry::Kind::kUrl) urls.push_back(e.text);
  // Both addresses come from the settings in serving_ads(), and their order shows that the rating
  // page was opened first.
  EXPECT_EQ(urls, (std::vector<std::string>{"https://store.example/ironpolis", "https://store.example/publisher"}));
}

TEST_F(MainMenu, QuittingAsksTwice) {
  game_.frames(1);
  menu().rate_exit();
  // Declining to rate does not quit: it swaps the rating panel for the second question.
  menu().rate_no_exit();
  EXPECT_FALSE(active("rate_exit_canvas"));
  EXPECT_TRUE(active("exit_canvas"));
  menu().exit_no();
  EXPECT_FALSE(active("exit_canvas"));
  EXPECT_FALSE(game_.runtime().quit_requested());
  // After the refusal the whole path has to be walked again, from the first panel.
  menu().rate_exit();
  menu().rate_no_exit();
  menu().exit_yes();
  EXPECT_TRUE(game_.runtime().quit_requested());
  // Only agreeing to rate stores the flag, so a player who quits this way has none.
  EXPECT_FALSE(game_.store().has("rated"));
}

TEST_F(MainMenu, PlayLeadsToHeroSelectionAndThePromotionPanelCloses) {
  game_.frames(1);
  menu().hide_CP_Pannel();
  EXPECT_FALSE(active("CP_Pannel"));
  menu().play();
  // play() only requests the scene, which becomes active in the next frame.
  game_.frames(1);
  EXPECT_EQ(game_.runtime().active_scene_name(), "InappScene");
}

}  // namespace
