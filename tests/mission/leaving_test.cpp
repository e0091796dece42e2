// The ways out of an attempt, pressed from the pause screen (time scale 0.00001).
#include <gtest/gtest.h>

#include <optional>

#include "ads/BannerAd.h"
#include "mission/mission_game.h"
#include "shared/attempt.h"

using game::BannerAd;
using game::EnemyCharacter;
using game::vGameController;
using mission_test::MissionGame;

namespace {

// Counts recorded URL openings of exactly this address. Each match adds 1, so a page opened twice
// gives 2 and fails a check for 1.
int urls_opened(MissionGame& game, const std::string& url) {
  int n = 0;
  for (auto& e : game.device().entries())
    n += e.kind == iron::RecordingDevice::Entry::Kind::kUrl && e.text == url;
  return n;
}

// The cases share no state: each builds its own game and attempt, presses one operation and checks
// the effects before and after the next frame.
TEST(MissionLeaving, EachWayOutLoadsItsSceneOnTheNextFrame) {
  struct Case {
    const char* operation;
    std::optional<std::string> scene;  // none: the game quits instead
    bool clears_banner;
    bool shows_loading;
    bool opens_store_page;
    const char* hides;  // the one screen of the pause and failed screens it closes
  };
  const Case cases[] = {
      {"home", "MainMenu", true, true, false, ""},
      {"Restart", "Loading", false, true, false, "Paused"},
      {"Next_Level", "LevelManager", false, true, false, ""},
      {"Rate_now", "MainMenu", true, false, true, "Failed"},
      {"ResetScene", "MainScene", false, false, false, ""},
      {"exit", std::nullopt, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    MissionGame game;
    game.store().set_int("CurrentLevel", 2);
    game.start_playing();
    game.controller().pause();
    // With both screens up at once, one press shows which of the two the operation closes; an
    // empty `hides` demands that both stay.
    game.object("Failed").set_active(true);
    // A non-zero tally tells a reset from no reset: Next_Level must leave 0, the others 1. No
    // frame may run before that check, since 1 is also mission 2's kill target.
    game::attempt(game.runtime()).kill = 1;
    const iron::ObjRef old_controller = game.object("GameController").ref();

    // Called the way a button binding calls it: by its name in the scene data.
    vGameController& controller = game.controller();
    const iron::OperationDecl* op = controller.kind().operation(c.operation);
    ASSERT_NE(op, nullptr);
    op->call(controller, {});

    EXPECT_FLOAT_EQ(game.time_scale(), 1.0f) << "every way out leaves a pause behind";
    EXPECT_EQ(game::BannerAd::wide(game.runtime()).showBanner, !c.clears_banner);
    EXPECT_EQ(game.shown("HUD/LoadingText"), c.shows_loading);
    EXPECT_EQ(game.shown("HUD/LoadingCircle"), c.shows_loading);
    EXPECT_EQ(urls_opened(game, mission_test::kStoreUrl), c.opens_store_page ? 1 : 0);
    EXPECT_EQ(game.runtime().quit_requested(), !c.scene);
    EXPECT_EQ(game.runtime().active_scene_name(), "MainScene") << "loads wait for the next frame";
    for (const std::string screen : {"Paused", "Failed"}) EXPECT_EQ(game.shown(screen), screen != c.hides) << screen;
    EXPECT_EQ(game::attempt(game.runtime()).kill, std::string(c.operation) == "Next_Level" ? 0 : 1);

    game.frames(1);
    // Reloading MainScene and staying in it give the same name here, so ResetScene and exit are
    // told apart only by whether the old controller's reference still holds.
    EXPECT_EQ(game.runtime().active_scene_name(), c.scene.value_or("MainScene"));
    EXPECT_EQ(static_cast<bool>(old_controller), !c.scene) << "a load replaces the whole scene";
    EXPECT_EQ(game.store().get_int("CurrentLevel", 0), 2) << "no way out changes the mission";
  }
}

}  // namespace
