// The campaign, played by the autopilot through the console as a player would (sticks and buttons
// only, seeing only what is drawn), headless at a fixed frame rate, with the first hero and with
// the tank hero: every mission is won with health and time to spare, and the last missions leave
// less of both than the first ones. Each case prints its rows of the table, so a change of balance
// shows in the log; the missions are split over several cases so that they run side by side.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kits/character/enemy_ai.h"
#include "mission/level_setting.h"
#include "platform/scene.h"
#include "platform/settings_store.h"
#include "support/player.h"
#include "support/shipped_scene.h"

namespace {

using testing_support::Player;

// The frame rate of the README's table, so the log and the table show the same games.
constexpr double kFps = 30;
constexpr int kFirstHero = 0, kTankHero = 8;

std::unique_ptr<iron::Runtime> start(int mission, int hero) {
  auto runtime = testing_support::start_shipped_scene(mission);
  runtime->store().set_int("CurrentItemInPlay", hero);
  return runtime;
}

struct Attempt {
  int mission = 0;
  std::string result;
  float time_used = 0, health = 0, time_allowed = 0;
  std::string row;  ///< "<result> | <time used> | <health>", as the README's table gives it
  float time_left() const { return 1.0f - time_used / time_allowed; }
};

/// The cells of a Markdown table row, trimmed: "| 1 | won |" → {"1", "won"}.
std::vector<std::string> cells_of(const std::string& row) {
  std::vector<std::string> cells;
  std::istringstream split(row.substr(row.find('|') + 1));
  for (std::string cell; std::getline(split, cell, '|');) {
    const auto from = cell.find_first_not_of(' '), to = cell.find_last_not_of(' ');
    cells.push_back(from == std::string::npos ? "" : cell.substr(from, to - from + 1));
  }
  return cells;
}

/// The README's autopilot table: by mission, the first hero's and the tank hero's
/// "<result> | <time used> | <health>".
std::map<int, std::pair<std::string, std::string>> readme_table() {
  std::ifstream in(std::string(IRONPOLIS_ASSET_DIR) + "/../README.md");
  std::map<int, std::pair<std::string, std::string>> rows;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    inside = (inside || line.starts_with("<!-- autopilot table")) && !line.starts_with("<!-- end of the autopilot table");
    const auto c = cells_of(line);
    if (!inside || !line.starts_with("| ") || c.size() != 8 || c[0].find_first_not_of("0123456789") != std::string::npos)
      continue;
    rows[std::stoi(c[0])] = {c[2] + " | " + c[3] + " | " + c[4], c[5] + " | " + c[6] + " | " + c[7]};
  }
  return rows;
}

Attempt play(int mission, int hero) {
  auto runtime = start(mission, hero);
  Player player(*runtime, kFps);
  Attempt a;
  if (const iron::SceneObject* level = runtime->scene().find_any("Level" + std::to_string(mission)))
    if (auto* setting = level->get<game::level_setting>()) a.time_allowed = setting->mission_time;
  // From the briefing, as `--autopilot` plays: it presses Continue itself.
  const std::string line = player.command("autopilot " + std::to_string(int(a.time_allowed) + 10));
  char result[16] = "";
  const int read = std::sscanf(line.c_str(), "autopilot mission=%d result=%15s time_used=%f health=%f", &a.mission,
                               result, &a.time_used, &a.health);
  EXPECT_EQ(read, 4) << line;
  a.result = result;
  char row[64];
  std::snprintf(row, sizeof row, "%s | %.2f | %.2f", result, a.time_used, a.health);
  a.row = row;
  return a;
}

struct Part {
  const char* name;
  std::vector<int> missions;
};

// The first and the last five play in one case, which compares them.
const Part kParts[] = {
    {"FirstAndLastFive", {1, 2, 3, 4, 5, 16, 17, 18, 19, 20}},
    {"SixToTen", {6, 7, 8, 9, 10}},
    {"ElevenToFifteen", {11, 12, 13, 14, 15}},
};

// Names the part in the test's log line rather than dumping its bytes.
void PrintTo(const Part& part, std::ostream* out) { *out << part.name; }

class Campaign : public testing::TestWithParam<std::tuple<int, Part>> {};

TEST_P(Campaign, EveryMissionIsWonWithHealthAndTimeToSpare) {
  const auto& [hero, part] = GetParam();
  std::vector<Attempt> attempts;
  auto table = readme_table();
  std::printf("hero %d | mission | result | time used (s) | of (s) | health\n", hero + 1);
  for (int mission : part.missions) {
    const Attempt a = play(mission, hero);
    std::printf("hero %d | %7d | %-6s | %13.2f | %6.0f | %6.2f\n", hero + 1, mission, a.result.c_str(), a.time_used,
                a.time_allowed, a.health);
    std::fflush(stdout);
    SCOPED_TRACE("mission " + std::to_string(mission));
    EXPECT_EQ(a.mission, mission);
    EXPECT_EQ(a.result, "won");
    EXPECT_GE(a.health, 20.0f);
    EXPECT_GE(a.time_left(), 0.15f);
    const auto& readme = table[mission];
    EXPECT_EQ(hero == kFirstHero ? readme.first : readme.second, a.row)
        << "the README's autopilot table is not what this build plays: tools/autopilot_table.py --write";
    attempts.push_back(a);
  }
  if (part.missions.front() != 1) return;
  // Difficulty rises: the last five missions leave less health and less of their time than the first five.
  const auto mean = [&](std::size_t from, auto value) {
    float sum = 0;
    for (std::size_t i = from; i < from + 5; ++i) sum += value(attempts[i]);
    return sum / 5;
  };
  const auto health = [](const Attempt& a) { return a.health; };
  const auto time_left = [](const Attempt& a) { return a.time_left(); };
  EXPECT_LT(mean(5, health), mean(0, health));
  EXPECT_LT(mean(5, time_left), mean(0, time_left));
}

INSTANTIATE_TEST_SUITE_P(Heroes, Campaign,
                         testing::Combine(testing::Values(kFirstHero, kTankHero), testing::ValuesIn(kParts)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == kFirstHero ? "FirstHero" : "TankHero") +
                                  std::get<1>(info.param).name;
                         });

// Mission 1 with its enemies moved to the far end of the street ahead: the autopilot takes the car
// form and drives rather than runs, and the tank, stopping short of them, fires on them.
TEST(AutopilotDriving, AFarGoalIsReachedInTheCarAndTheTankFiresOnIt) {
  struct Case {
    int hero;
    const char* car;
    bool gun;
  } cases[] = {{kFirstHero, "HeroCar1", false}, {kTankHero, "HeroCar9", true}};
  const char* enemies[] = {"Enemy1_1", "Enemy1_2", "Enemy1_3"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.car);
    auto runtime = start(1, c.hero);
    Player player(*runtime, kFps);
    player.command("frames 1");
    player.tap("Continue");
    for (int k = 0; k < 3; ++k)
      player.command("move " + std::string(enemies[k]) + " " + std::to_string(2 * k - 2) + " 0 95");
    player.command("autopilot 7");
    const iron::SceneObject* car = runtime->scene().find(c.car);
    ASSERT_NE(car, nullptr) << "still on foot";
    EXPECT_GT(car->position().z, 45.0f) << "the car never got going down the street";
    if (!c.gun) continue;
    player.command("autopilot 4");
    EXPECT_NE(runtime->scene().find(c.car), nullptr) << "the tank fights from the street";
    int hit = 0;  // wrecks are taken away
    for (const char* name : enemies) {
      const iron::SceneObject* o = runtime->scene().find_any(name);
      const auto* enemy = o ? o->get<kit::EnemyAI>() : nullptr;
      hit += !enemy || enemy->health < enemy->max_health;
    }
    EXPECT_GE(hit, 1) << "not one shell landed";
  }
}

}  // namespace
