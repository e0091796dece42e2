// The mission briefing and the story popup: typing letter by letter with a click per letter,
// the story's pause of the mission timer and controls, and the enemy wave on continue.
#include <gtest/gtest.h>

#include <string>

#include "combat/EnemyCharacter.h"
#include "mission/Story.h"
#include "mission/story_can_enem_contr.h"
#include "mission/vGameController.h"
#include "platform/audio/sound_source.h"
#include "platform/ui/widgets.h"
#include "shared/attempt.h"
#include "support/test_game.h"

using game::EnemyCharacter;
using game::story_can_enem_contr;
using game::vGameController;
using testing_support::TestGame;

namespace {

// Runs small JSON scenes through the briefing and the story popup and reads the results from the
// scene's objects and the shared attempt. The briefing tests step game time and compare the text
// with the number of clicks. The popup tests set the kill count by hand, let the story stop the
// timer, press the real button, and then step one frame, because the button only raises shared
// flags and hides the panel while the story brings the wave and resumes play a frame later.
constexpr const char* kBriefing = R"({"objects": [
  {"name": "tik", "components": [{"type": "SoundSource", "length": 0.05}]},
  {"name": "Panel", "children": [{"name": "Text", "components": [{"type": "Text", "text": "> "}]}],
   "components": [{"type": "MissonStatements", "missionStatements": ["Go", "Tü"], "tik": "tik"}]}
]})";

// Mission numbers count from 1 and a missing number gives the first text. Mission 3 is past the
// two-entry list, so nothing is typed and nothing clicks. "Tü" is two letters but three bytes in
// UTF-8, so typing byte by byte would show a broken character and click once too often.
TEST(Briefing, TypesTheCurrentMissionsTextAfterWhatTheTextHolds) {
  struct Case {
    int mission;  // 0: no "CurrentLevel" in the store
    std::vector<std::string> typed;  // the text after each letter's wait
  };
  for (const Case& c : {Case{0, {"> G", "> Go"}}, Case{1, {"> G", "> Go"}}, Case{2, {"> T", "> Tü"}},
                        Case{3, {}}}) {
    SCOPED_TRACE(c.mission);
    TestGame game({{"Play", kBriefing}});
    if (c.mission) game.store().set_int("CurrentLevel", c.mission);
    auto& text = game.get<iron::Text>("Panel/Text");
    auto& tik = game.get<iron::SoundSource>("tik");
    game.frames(1);
    // The first letter is there after one frame. Each pass checks it, sees no change halfway at
    // 0.05 s, then completes the 0.1 s wait, so the next pass finds the next letter.
    for (std::size_t letter = 0; letter < c.typed.size(); ++letter) {
      EXPECT_EQ(text.text, c.typed[letter]);
      EXPECT_EQ(tik.play_count(), static_cast<int>(letter + 1));
      game.seconds(0.05);
      EXPECT_EQ(text.text, c.typed[letter]) << "0.1 s between letters";
      game.seconds(0.05);
    }
    // A further second shows that typing has ended: no repeated text and no click beyond one per
    // letter.
    game.seconds(1);
    EXPECT_EQ(text.text, c.typed.empty() ? "> " : c.typed.back());
    EXPECT_EQ(tik.play_count(), static_cast<int>(c.typed.size()));
  }
}

TEST(Briefing, StopsInPracticeWhileTheGameIsPaused) {
  TestGame game({{"Play", kBriefing}});
  game.frames(1);
  // Slowed only after the first letter is out. At normal speed the second would follow in 0.1 s;
  // here 30 s are not enough for it.
  game.runtime().clock().set_time_scale(vGameController::kPausedTimeScale);
  game.seconds(30);
  EXPECT_EQ(game.get<iron::Text>("Panel/Text").text, "> G");
}

/// A play scene with a story at `kills` kills. The continue component sits on the canvas, active
/// from the start, or on the story panel, which starts only when the story shows it.
std::string story_scene(int kills, bool continue_on_panel = false) {
  // The button's onClick target has to name the object that carries the continue component, so
  // this path and the place where the component is inserted below must change together.
  const std::string holder = continue_on_panel ? "Canvas/story_canvas" : "Canvas";
  // The trailing comma lets the fragment stand in front of "children"; with an empty string in its
  // place the JSON stays valid too.
  const std::string component =
      R"("components": [{"type": "story_can_enem_contr", "story_canvas": "Canvas/story_canvas"}],)";
  return R"({"objects": [
  {"name": "tik", "components": [{"type": "SoundSource", "length": 0.05}]},
  {"name": "Canvas", )" + (continue_on_panel ? std::string() : component) + R"( "children": [
    {"name": "mobile_control", "children": [
      {"name": "joy1", "tag": "joy1", "components": [{"type": "Image"}]},
      {"name": "joy2", "tag": "joy2", "components": [{"type": "Image"}]}]},
    {"name": "story_canvas", "active": false, )" + (continue_on_panel ? component : std::string()) + R"( "children": [
      {"name": "story_statement_text", "components": [{"type": "Text"}]},
      {"name": "story_continue", "components": [{"type": "Button", "onClick": [
        {"target": ")" + holder + R"(", "call": "story_continue"}]}]}]}]},
  {"name": "Wave", "active": false},
  {"name": "Story", "components": [{"type": "Story", "story_canvas": "Canvas/story_canvas",
    "mobile_control": "Canvas/mobile_control", "story_statement_text": "Canvas/story_canvas/story_statement_text",
    "tik": "tik", "missionStatements": "Run!", "story_start_on_enemies": )" +
         std::to_string(kills) + R"(, "new_enemies_on": "Wave"}]}
]})";
}

class StoryPopup : public testing::Test {
 protected:
  // The attempt is set before any frame runs, so the story's first look finds a running timer and
  // 0 kills, short of the 2 it waits for.
  explicit StoryPopup(int kills = 2) : game_({{"Play", story_scene(kills)}}) {
    game::attempt(game_.runtime()).time_run = true;
    game::attempt(game_.runtime()).kill = 0;
  }
  // Takes the parents into account, so a child of a hidden panel counts as inactive even if its
  // own flag is on.
  bool active(const char* path) { return game_.object(path).active_in_hierarchy(); }
  std::string typed() { return game_.get<iron::Text>("Canvas/story_canvas/story_statement_text").text; }
  int clicks() { return game_.get<iron::SoundSource>("tik").play_count(); }
  TestGame game_;
};

TEST_F(StoryPopup, StartsOnTheKillNumberPausingTheTimerAndControlsOnly) {
  game::attempt(game_.runtime()).kill = 1;
  game_.frames(10);
  EXPECT_TRUE(game::attempt(game_.runtime()).time_run);
  game::attempt(game_.runtime()).kill = 2;
  game_.frames(1);
  EXPECT_FALSE(game::attempt(game_.runtime()).time_run) << "play stops at once";
  EXPECT_FALSE(active("Canvas/mobile_control"));
  EXPECT_EQ(game_.runtime().clock().time_scale(), 1.0f) << "the world goes on";
  // Still short of the 2 s wait. The next 0.15 s lead to about 2.05 s, after the panel and its
  // first letter but before the second letter at about 2.1 s.
  game_.seconds(1.9);
  EXPECT_FALSE(active("Canvas/story_canvas"));
  game_.seconds(0.15);
  EXPECT_TRUE(active("Canvas/story_canvas")) << "the panel comes 2 s later";
  EXPECT_EQ(typed(), "R");
  EXPECT_EQ(clicks(), 1);
  // Long enough for the three letters left at 0.1 s each; "Run!" makes four clicks in all.
  game_.seconds(1);
  EXPECT_EQ(typed(), "Run!");
  EXPECT_EQ(clicks(), 4);
  EXPECT_FALSE(active("Wave"));
  EXPECT_FALSE(game::attempt(game_.runtime()).time_run) << "until the player continues";
}

TEST_F(StoryPopup, ContinueClosesThePanelAndTheNextFrameBringsTheWaveAndResumesPlay) {
  game::attempt(game_.runtime()).kill = 2;
  game_.frames(1);
  game_.seconds(2.15);  // panel up, two letters typed
  ASSERT_EQ(typed(), "Ru");
  // The press goes through the scene's onClick wiring. It acts at once on the panel and the two
  // flags, but the wave must still be off until the story's next frame.
  ASSERT_TRUE(game_.get<iron::Button>("Canvas/story_canvas/story_continue").press());
  EXPECT_FALSE(active("Canvas/story_canvas"));
  EXPECT_TRUE(story_can_enem_contr::wide(game_.runtime()).active_enemies);
  EXPECT_TRUE(story_can_enem_contr::wide(game_.runtime()).continuehogya);
  EXPECT_FALSE(active("Wave"));
  game_.frames(1);
  EXPECT_TRUE(active("Wave"));
  EXPECT_TRUE(game::attempt(game_.runtime()).time_run);
  EXPECT_TRUE(active("Canvas/mobile_control"));
  EXPECT_TRUE(game_.get<iron::Image>("Canvas/mobile_control/joy1").enabled());
  EXPECT_TRUE(game_.get<iron::Image>("Canvas/mobile_control/joy2").enabled());
  // Taken with the panel already hidden, so the letters typed from here on must leave the count
  // unchanged.
  const int clicks_before = clicks();
  game_.seconds(1);
  EXPECT_EQ(typed(), "Run!") << "the hidden text is still typed to its end";
  EXPECT_EQ(clicks(), clicks_before) << "silently";
  // Drops the count and brings it back to 2, the number that started the story. A second start
  // would stop the timer again, so time_run staying true shows that it is spent.
  game::attempt(game_.runtime()).kill = 0;
  game_.frames(1);
  game::attempt(game_.runtime()).kill = 2;
  game_.frames(1);
  EXPECT_TRUE(game::attempt(game_.runtime()).time_run) << "each step happens once";
}

// The story compares for equality, not for "at least": going from 1 to 3 between two frames skips
// 2 for good. Whoever changes how kills are counted has to keep this in mind.
TEST_F(StoryPopup, AKillCountThatJumpsPastTheNumberNeverStartsIt) {
  game::attempt(game_.runtime()).kill = 1;
  game_.frames(1);
  game::attempt(game_.runtime()).kill = 3;
  // Well past the 2 s wait, so a story that had started would have its panel up by now.
  game_.seconds(5);
  EXPECT_TRUE(game::attempt(game_.runtime()).time_run);
  EXPECT_FALSE(active("Canvas/story_canvas"));
}

// A fresh attempt already stands at 0 kills, so the number matches before anyone has fallen. The
// timer is switched on first so that finding it off can only be the story's doing.
TEST(StoryPopupAtZero, StartsOnTheFirstFrame) {
  TestGame game({{"Play", story_scene(0)}});
  game::attempt(game.runtime()).time_run = true;
  game.frames(1);
  EXPECT_FALSE(game::attempt(game.runtime()).time_run);
}

// The active_enemies flag outlives the story that raised it. It is cleared when a continue
// component starts, and one on the hidden panel has not started yet, so the story takes the old
// flag for a press of its own button.
TEST(StoryPopupAfterAnEarlierStory, ResumesAndBringsItsWaveAtOnceWhileTheFlagIsStillUp) {
  struct Case {
    bool continue_on_panel;
    bool wave_at_once;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.continue_on_panel ? "nothing clears the flag before the panel shows"
                                     : "the continue component starts with the scene and clears it");
    // Five kills are never reached here, so the story itself does not start and only the leftover
    // flag can bring the wave.
    TestGame game({{"Play", story_scene(5, c.continue_on_panel)}});
    story_can_enem_contr::wide(game.runtime()).active_enemies = true;  // left over from a story earlier in the run
    // Starts stopped, so a true value after the frame means the story resumed play.
    game::attempt(game.runtime()).time_run = false;
    game.frames(1);
    EXPECT_EQ(game.object("Wave").active_self(), c.wave_at_once);
    EXPECT_EQ(game::attempt(game.runtime()).time_run, c.wave_at_once);
  }
}

}  // namespace
