/*
 * Plays whole runs of the game from scripts of console commands and judges them by exit code,
 * error text and printed lines. Each test makes its own directory, hands run_game a script with
 * store_args, and reads the GameRun that comes back. Its lines(prefix) picks out the output lines
 * that start with a prefix, in the order the script caused them, so the indexes into states and
 * shows follow the script's own order. Tests of damaged or hostile stores write store.json before
 * the run starts.
 */
#include <gtest/gtest.h>

#include "support/run_game.h"

using testing_support::GameRun;
using testing_support::run_game;
using testing_support::TempDir;

namespace {

// The store lies in the test's own directory, so progress saved by one run cannot reach another,
// and a test can choose the starting state by writing store.json there first.
std::vector<std::string> store_args(const TempDir& dir) {
  return {"--store", (dir.path() / "store.json").string(), "--scene", "MainScene"};
}

// The two looks at canvas_MC bracket the moment the win panel opens: still hidden after 4.4 s,
// shown after 0.1 s more. The tests count the state and show lines by position, so adding or
// moving one here shifts their indexes.
const char* kWinMission1 = R"(# what level select would do, then play mission 1
set CurrentLevel 1
frames 1
tap Continue
state
damage Enemy1_1 100
run 0.5
damage Enemy1_2 100
run 0.5
damage Enemy1_3 100
frames 2
state
run 4.4
show canvas_MC
run 0.1
show canvas_MC
get Level1
get Score
show Canvas/Scorer/Score
show Score_Gain
)";

TEST(ScriptConsole, WinsMission1FromAFreshStore) {
  TempDir dir;
  const GameRun run = run_game(dir, kWinMission1, store_args(dir));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.lines("load: "), (std::vector<std::string>{"load: MainScene"}));
  const auto states = run.lines("state ");
  ASSERT_EQ(states.size(), 2u);
  // One substring spans several fields, so it also pins their order and that nothing is printed
  // between them.
  EXPECT_NE(states[0].find("kill=0 enemy_kill=0 enemyscore=0 enemies_count=3"), std::string::npos) << states[0];
  EXPECT_NE(states[0].find("time_run=1 Mission=0"), std::string::npos) << states[0];
  EXPECT_NE(states[1].find("kill=0 enemy_kill=300 enemyscore=300"), std::string::npos)
      << "the winning check resets kill: " << states[1];
  EXPECT_NE(states[1].find("Mission=1"), std::string::npos) << states[1];
  const auto shows = run.lines("show ");
  ASSERT_EQ(shows.size(), 4u);
  EXPECT_EQ(shows[0].rfind("show canvas_MC active=0", 0), 0u) << "4.4 s after the win: not yet";
  EXPECT_EQ(shows[1].rfind("show canvas_MC active=1", 0), 0u) << "4.5 s after the win";
  // Three enemies at 100 points each give the 300, and Level1=1 is the stored mark of the won
  // mission.
  EXPECT_EQ(run.lines("get "), (std::vector<std::string>{"get Level1=1", "get Score=300"}));
  EXPECT_NE(shows[2].find("text=\"300\""), std::string::npos) << shows[2];
  EXPECT_NE(shows[3].find("text=\"300\""), std::string::npos) << shows[3];
}

// All three enemies die, yet the mission stays open because key is still 0. The 6 s run outlasts
// the 4.5 s the win panel takes in mission 1, so a hidden panel here means no win, not one still
// on its way.
TEST(ScriptConsole, KeyMissionWinsNothingWithoutTheKey) {
  TempDir dir;
  const GameRun run = run_game(dir, R"(set CurrentLevel 2
frames 1
tap Continue
state
damage Enemy2_1 100
damage Enemy2_2 100
damage Enemy2_3 100
run 6
state
show canvas_MC
get Level2
)", store_args(dir));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto states = run.lines("state ");
  ASSERT_EQ(states.size(), 2u);
  // The trailing space matters: without it, "kill=3" would also be found inside "enemy_kill=300".
  EXPECT_NE(states[1].find("kill=3 "), std::string::npos) << states[1];
  EXPECT_NE(states[1].find("Mission=0 key=0"), std::string::npos) << states[1];
  EXPECT_EQ(run.lines("show ")[0].rfind("show canvas_MC active=0", 0), 0u);
  EXPECT_EQ(run.lines("get "), (std::vector<std::string>{"get Level2=absent"}));
}

// Two separate directories give both runs the same empty start. The script goes on past the win to
// print the store and reset the scene, so the saved data and the reloaded scene are compared too.
TEST(ScriptConsole, SameScriptSameStoreSameOutput) {
  const std::string script = std::string(kWinMission1) + "store\nclick ResetScene\nframes 1\nscene\nstate\n";
  TempDir first, second;
  const GameRun a = run_game(first, script, store_args(first));
  const GameRun b = run_game(second, script, store_args(second));
  ASSERT_EQ(a.exit_code, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  // Equal outputs prove little if both lack the store listing, so at least one such line must be
  // there.
  EXPECT_FALSE(a.lines("store ").empty());
}

TEST(ScriptConsole, FailingCommandsStopWithTheirLineNumber) {
  struct Case {
    const char* script;
    const char* error;
  };
  // Blank lines and comments count towards the reported line, so the third line of "# comment,
  // blank, click" is error 3. The frame limit 5184000 is 86400 s at 60 frames a second. A finite
  // value out of range and something that is no number get different messages: 1e308 is the first
  // kind, inf and nan the second. The literal "a\x01" "b\n" is split because b is a hex digit and
  // would otherwise join the escape.
  for (const Case& c : {
           Case{"scene\nfly away\n", "error: 2: unknown command fly"},
           Case{"click Nobody\n", "error: 1: no active object Nobody"},
           Case{"# comment\n\nclick Continue\n", "error: 3: no active object Continue"},  // panel not shown yet
           Case{"frames 1\nclick Canvas/timer/Timer\n", "error: 2: Canvas/timer/Timer is not a button"},
           Case{"frames 1\nclick transfor_car\n", "error: 2: no active object transfor_car"},
           Case{"run soon\n", "error: 1: not a number: soon"},
           Case{"set Score 1.5\n", "error: 1: not an integer"},
           Case{"damage GameController 5\n", "error: 1: GameController is not a character"},
           Case{"show\n", "error: 1: usage: show <name>"},
           // Numbers stay finite and bounded, so no command can run for ever or put inf in the world.
           Case{"run 1e308\n", "error: 1: seconds must lie in 0 … 86400: 1e308"},
           Case{"run 1e15\n", "error: 1: seconds must lie in 0 … 86400: 1e15"},
           Case{"run 86400.01\n", "error: 1: seconds must lie in 0 … 86400: 86400.01"},
           Case{"run -0.5\n", "error: 1: seconds must lie in 0 … 86400: -0.5"},
           Case{"run inf\n", "error: 1: not a number: inf"},
           Case{"run nan\n", "error: 1: not a number: nan"},
           Case{"frames 100000000\n", "error: 1: not an integer in 0 … 5184000: 100000000"},
           Case{"frames 5184001\n", "error: 1: not an integer in 0 … 5184000: 5184001"},
           Case{"move Hero1 4e38 0 0\n", "error: 1: x must lie within ±1000000: 4e38"},
           Case{"move Hero1 0 0 -1e6.5\n", "error: 1: not a number: -1e6.5"},
           Case{"move Hero1 0 1e300 0\n", "error: 1: y must lie within ±1000000: 1e300"},
           Case{"frames 1\ndamage Hero1 -1e39\n", "error: 2: the amount must lie within ±1000000000: -1e39"},
           Case{"frames 1\ndamage Hero1 1e10\n", "error: 2: the amount must lie within ±1000000000: 1e10"},
           Case{"tap 1e39 0\n", "error: 1: x must lie within ±1000000: 1e39"},
           Case{"set A\xff 1\n", "error: 1: a store key must be valid UTF-8: A\xff"},
           // Outside text in an error stays on its one line.
           Case{"click a\x01" "b\n", "error: 1: no active object a\\x01b\n"},
       }) {
    TempDir dir;
    const GameRun run = run_game(dir, c.script, store_args(dir));
    EXPECT_EQ(run.exit_code, 1) << c.script;
    // Searching only at position 0 makes this a starts-with test, so a case may leave out the end
    // of the message; one whose text ends in a newline pins the whole first line.
    EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << c.script << " printed: " << run.err;
  }
}

// The show command after exit_yes is the probe: it would print a line if the script went on after
// the quit. Leaving this way is a success, hence exit code 0.
TEST(ScriptConsole, QuitEndsTheRunAtOnce) {
  TempDir dir;
  const GameRun run =
      run_game(dir, "frames 1\ntap Continue\ntap pause\ntap exit\ntap exit_yes\nshow Timer\n", store_args(dir));
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.lines("quit"), (std::vector<std::string>{"quit"}));
  EXPECT_TRUE(run.lines("show ").empty()) << "nothing runs after the game quit";
}

TEST(ScriptConsole, ShowPrintsWhatTheObjectHas) {
  TempDir dir;
  const GameRun run = run_game(dir, R"(set CurrentLevel 1
set CurrentItemInPlay 2
frames 1
show Timer
show Canvas/profile/health_Bar
show Continue
show Hero3
show Enemy1_1
damage Hero3 50
frames 1
show health_Bar
)", store_args(dir));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto shows = run.lines("show ");
  ASSERT_EQ(shows.size(), 6u);
  // The expected text stops at "pos=", so the layout may move without breaking this test while the
  // fields before it stay fixed.
  EXPECT_EQ(shows[0].rfind("show Timer active=1 text=\"00:50\" pos=", 0), 0u) << shows[0];
  EXPECT_EQ(shows[1].rfind("show Canvas/profile/health_Bar active=1 image=1 fill=1 pos=", 0), 0u) << shows[1];
  EXPECT_EQ(shows[2].rfind("show Continue active=1 ", 0), 0u) << shows[2];
  EXPECT_NE(shows[2].find(" image=1 fill=1 pressable=1 pos="), std::string::npos) << shows[2];
  EXPECT_EQ(shows[3].rfind("show Hero3 active=1 health=100 pos=", 0), 0u) << shows[3];
  EXPECT_NE(shows[3].find(" anim=idle"), std::string::npos) << shows[3];
  EXPECT_EQ(shows[4].rfind("show Enemy1_1 active=1 health=60 pos=", 0), 0u) << shows[4];
  // Hero3 had 100 health and lost 50, so the bar is half full; the frame after the damage lets the
  // bar catch up before it is shown.
  EXPECT_NE(shows[5].find("fill=0.5"), std::string::npos) << shows[5];
}

TEST(ScriptConsole, FramesAreBoundedByADayAtTheCurrentRate) {
  TempDir dir;
  auto args = store_args(dir);
  // At 10 frames a second a day has 86400 × 10 = 864000 frames, so 864001 is the first count
  // refused.
  args.insert(args.end(), {"--fps", "10"});
  const GameRun run = run_game(dir, "frames 864001\n", args);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "error: 1: not an integer in 0 … 864000: 864001\n");
}

TEST(ScriptConsole, ADamagedStoreKeepsItsGoodKeysAndTheGameStarts) {
  TempDir dir;
  const auto store = dir.path() / "store.json";
  // Both bad values are well-formed JSON but too large for a number: 1e400 and a run of 401 digits
  // exceed the largest double, about 1.8e308. Only those two keys are dropped.
  const std::string original = "{\"Score\": 12, \"Level1\": 1e400, \"Level2\": 1, \"Level3\": " + std::string(401, '7') + "}";
  std::ofstream(store) << original;
  // The last command changes a key, so the store is written again and the damaged file is
  // replaced; the checks below need that save.
  const GameRun run = run_game(dir, "get Score\nget Level1\nget Level2\nset Score 5\n", store_args(dir));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find(store.string()), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\"Level1\", \"Level3\""), std::string::npos) << run.err;
  EXPECT_EQ(run.lines("get "), (std::vector<std::string>{"get Score=12", "get Level1=absent", "get Level2=1"}));
  // Exactly one copy must exist, holding the damaged file byte for byte, so nothing the player had
  // is lost when the store is rewritten.
  std::vector<std::string> copies;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename().string().starts_with("store.json.corrupt-"))
      copies.push_back(testing_support::read_file(entry.path()));
  EXPECT_EQ(copies, std::vector<std::string>{original});
  EXPECT_EQ(testing_support::read_file(store), "{\n  \"Level2\": 1,\n  \"Score\": 5\n}\n");
}

TEST(ScriptConsole, StoreKeysFromTheFileCannotForgeLines) {
  TempDir dir;
  // In this raw string the \n is a JSON escape, so the key itself holds a line break. Printed as
  // it is, it would start a new output line reading "get Score=999=1".
  std::ofstream(dir.path() / "store.json") << R"({"a\nget Score=999": 1, "tab\there\\": 2})";
  const GameRun run = run_game(dir, "store\n", store_args(dir));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Line breaks and tabs come out as \n and \t, and a backslash is doubled, so an escaped
  // character cannot be confused with a real backslash in the key.
  EXPECT_EQ(run.lines("store "), (std::vector<std::string>{"store a\\nget Score=999=1", "store tab\\there\\\\=2"}));
  EXPECT_TRUE(run.lines("get ").empty()) << run.out;
}

}  // namespace
