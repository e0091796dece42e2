/*
 * Drives coroutine sequences through a test game frame by frame and checks when they resume. Each
 * test starts `steps` on a Probe, advances a known number of 1/60 s frames and reads how far the
 * log has grown: one line before the first wait ends, two between the waits, three at the end.
 */
#include <gtest/gtest.h>

#include "probe.h"
#include "support/test_game.h"

using probe::Probe;
using testing_support::TestGame;

namespace {

const char* kScene = R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},
                                     {"name": "B", "components": [{"type": "Probe"}]}]})";

// The log is held by reference across both waits, so it has to outlive every resumption.
iron::Sequence steps(std::vector<std::string>& log, double first_wait, double second_wait) {
  log.push_back("start");
  co_await iron::wait_seconds(first_wait);
  log.push_back("middle");
  co_await iron::wait_seconds(second_wait);
  log.push_back("end");
}

TEST(TimedSequences, RunToTheirFirstWaitAtOnceAndResumeInGameTime) {
  TestGame game({{"Test", kScene}});
  std::vector<std::string> log;
  game.get<Probe>("A").start_sequence(steps(log, 1.5, 0.0));
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  game.frames(89);
  EXPECT_EQ(log.size(), 1u);
  game.frames(1);  // 90 frames of 1/60 s: exactly 1.5 s
  EXPECT_EQ(log, (std::vector<std::string>{"start", "middle"}));
  game.frames(1);  // a wait of 0 still lasts until the next frame
  EXPECT_EQ(log.back(), "end");
  EXPECT_EQ(game.scene().sequences().running(), 0u);
}

TEST(TimedSequences, WaitsStretchWithTheTimeScale) {
  TestGame game({{"Test", kScene}});
  std::vector<std::string> log;
  game.get<Probe>("A").start_sequence(steps(log, 1.0, 1.0));
  game.runtime().clock().set_time_scale(0.00001f);
  // 6000 frames are 100 s of unscaled time, but at this scale only 0.001 s of the 1 s wait passes.
  game.frames(6000);
  EXPECT_EQ(log.size(), 1u) << "a pause practically freezes waits";
  game.runtime().clock().set_time_scale(2.0f);
  // 30 frames at double speed give 1 s, which ends the first wait but not the second.
  game.frames(30);
  EXPECT_EQ(log.size(), 2u);
}

TEST(TimedSequences, EndWithTheirObjectAndWithTheScene) {
  TestGame game({{"Test", kScene}, {"Other", R"({"objects": []})"}});
  std::vector<std::string> log_a, log_b;
  game.get<Probe>("A").start_sequence(steps(log_a, 0.5, 0.5));
  game.get<Probe>("B").start_sequence(steps(log_b, 0.5, 0.5));
  game.scene().destroy(game.object("A"));
  // 40 frames are about 0.67 s: past the first wait at 0.5 s, short of the second at 1 s.
  game.frames(40);
  EXPECT_EQ(log_a.size(), 1u) << "the sequence of a destroyed object never resumes";
  EXPECT_EQ(log_b.size(), 2u);
  game.runtime().load_scene("Other");
  // Long enough for B's second wait to end, had its sequence survived.
  game.frames(60);
  EXPECT_EQ(log_b.size(), 2u) << "a scene change ends the old scene's sequences";
  EXPECT_EQ(game.scene().sequences().running(), 0u);
}

TEST(TimedSequences, KeepRunningOnAnInactiveObject) {
  TestGame game({{"Test", kScene}});
  std::vector<std::string> log;
  game.get<Probe>("A").start_sequence(steps(log, 0.1, 0.1));
  game.object("A").set_active(false);
  game.frames(30);
  EXPECT_EQ(log.back(), "end");
}

}  // namespace
