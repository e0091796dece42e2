// The campaign, played by the autopilot as a player would (sticks and buttons only, seeing only
// what is drawn), headless at a fixed frame rate, with the first hero and with the tank hero:
// every mission is won with health and time to spare, and the last missions leave less of both
// than the first ones. Each case prints its rows of the table, so a change of balance shows in
// the log. The missions are split over several cases so that they run side by side.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_console.h"
#include "mission/level_setting.h"
#include "platform/class_wide.h"
#include "platform/device.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/settings_store.h"

namespace {

constexpr double kFps = 30;

struct Attempt {
  int mission = 0;
  std::string result;
  float time_used = 0, health = 0, time_allowed = 0;
  float time_left() const { return 1.0f - time_used / time_allowed; }
};

Attempt play(int mission, int hero) {
  iron::reset_class_wide_values();
  auto store = std::make_unique<iron::MemorySettingsStore>();
  store->set_int("CurrentLevel", mission);
  store->set_int("CurrentItemInPlay", hero);
  iron::Runtime runtime(iron::RuntimeConfig{}, std::move(store), std::make_unique<iron::RecordingDevice>());
  runtime.load_scene_now("MainScene");
  std::ostringstream out;
  app::ScriptConsole console(runtime, out, kFps);
  Attempt a;
  const iron::SceneObject* level = runtime.scene().find_any("Level" + std::to_string(mission));
  if (level)
    if (auto* setting = level->get<game::level_setting>()) a.time_allowed = setting->mission_time;
  console.execute("autopilot " + std::to_string(int(a.time_allowed) + 10));
  char result[16] = "";
  const int read = std::sscanf(out.str().c_str(), "autopilot mission=%d result=%15s time_used=%f health=%f",
                               &a.mission, result, &a.time_used, &a.health);
  EXPECT_EQ(read, 4) << out.str();
  a.result = result;
  return a;
}

struct Part {
  const char* name;
  std::vector<int> missions;
};

const Part kParts[] = {
    {"FirstAndLastFive", {1, 2, 3, 4, 5, 16, 17, 18, 19, 20}},
    {"SixToTen", {6, 7, 8, 9, 10}},
    {"ElevenToFifteen", {11, 12, 13, 14, 15}},
};

class Campaign : public testing::TestWithParam<std::tuple<int, Part>> {};

TEST_P(Campaign, EveryMissionIsWonWithHealthAndTimeToSpare) {
  const auto& [hero, part] = GetParam();
  std::vector<Attempt> attempts;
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
                         testing::Combine(testing::Values(0, 8), testing::ValuesIn(kParts)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == 0 ? "FirstHero" : "TankHero") +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
