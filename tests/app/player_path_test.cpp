// The way a new player goes, through the screen only: menu, shop, level select, the first
// mission won by walking up to the enemies and fighting them, and back to level select with the
// second mission open.
#include <gtest/gtest.h>

#include <string>

#include "support/run_game.h"

using testing_support::GameRun;
using testing_support::run_game;
using testing_support::TempDir;

namespace {

/// Attacks `times` times: a thumb on the attack button, tapped at its place on the screen so that
/// taps after the win (when the button has gone) touch nothing instead of failing the script.
std::string attacks(int times) {
  std::string lines;
  for (int i = 0; i < times; ++i) lines += "tap 1165 605\nrun 0.45\n";
  return lines;
}

TEST(PlayerPath, FromTheMenuToMissionOneWonAndMissionTwoOpen) {
  TempDir dir;
  const std::string script = R"(run 2.5
tap play
run 1
tap Play
run 4
tap LevelIcon1
run 1
tap ok
run 5
scene
tap Continue
run 0.5
visible Attack
drag joy1 0 -110 5
run 2
)" + attacks(25) + R"(drag joy1 0 -110 3
run 2
)" + attacks(30) + R"(run 5
scene
tap Next_Level
run 3
scene
visible Canvas/Icons/LevelIcon1/Tick/Look_TickStep3
visible Canvas/Icons/LevelIcon2/Lock
visible Canvas/Icons/LevelIcon3/Lock
)";
  const GameRun run = run_game(dir, script, {"--store", (dir.path() / "store.json").string(), "--scene", "MainMenu"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.lines("scene "), (std::vector<std::string>{"scene MainScene", "scene MainScene", "scene LevelManager"}));
  const auto seen = run.lines("visible ");
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], "visible Attack drawn=1 rect=1090,530,150,150 covered=-") << "where the attacks tap";
  EXPECT_EQ(seen[1].rfind("visible Canvas/Icons/LevelIcon1/Tick/Look_TickStep3 drawn=1", 0), 0u) << "won: " << seen[1];
  EXPECT_EQ(seen[2].rfind("visible Canvas/Icons/LevelIcon2/Lock drawn=0", 0), 0u) << "mission 2 is open: " << seen[2];
  EXPECT_EQ(seen[3].rfind("visible Canvas/Icons/LevelIcon3/Lock drawn=1", 0), 0u) << "mission 3 is not: " << seen[3];
}

}  // namespace
