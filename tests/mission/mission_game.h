// The play-scene fixture of the mission tests: tests/data/mission/MainScene.json (HUD, two heroes,
// three enemies, a cage, the controller) plus the level objects and hero set-up a test asks for,
// and the scenes the controller's buttons lead to.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/EnemyCharacter.h"
#include "kits/character/hero_controller.h"
#include "mission/level_setting.h"
#include "mission/vGameController.h"
#include "platform/settings_store.h"
#include "support/test_game.h"

namespace mission_test {

inline constexpr const char* kStoreUrl = "https://store.example/ironpolis";

struct Level {
  std::int32_t enemies;
  float seconds;
  bool needs_key = false;
};

struct SceneSetup {
  /// Level objects "Level1" … in the controller's `level` list; each starts the hero at its child
  /// "Start", placed at (n, 0, 2n) and turned n × 10° about y.
  std::vector<Level> levels{{2, 60.0f}, {1, 30.0f}, {3, 90.0f}};
  /// Keep the two heroes "Hero0" and "Hero1" (tagged "Player", inactive until chosen).
  bool heroes = true;
  /// Give the controller a hero template "Hero" and/or a spawn point "SpawnPoint" at (5, 0, 5).
  bool hero_template = false;
  bool spawn_point = false;
  /// Bind the controller's OnReloadGame to its own Continue, which makes the event visible as
  /// `time_run` turning true.
  bool reload_calls_continue = false;
};

inline nlohmann::json hero_entry() {
  return {{"tag", "Player"},
          {"components",
           {{{"type", "HeroController"}}, {{"type", "Animator"}, {"states", {"idle", "death", "Victory11"}}}}}};
}

inline std::string main_scene(const SceneSetup& setup) {
  std::ifstream in(std::string(IRONPOLIS_TEST_DATA) + "/mission/MainScene.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  nlohmann::json& objects = scene["objects"];
  nlohmann::json* controller = nullptr;
  for (auto& o : objects)
    if (o["name"] == "GameController") controller = &o["components"][0];
  for (std::size_t i = 0; i < setup.levels.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const std::string name = "Level" + std::to_string(n);
    objects.push_back({{"name", name},
                       {"active", false},
                       {"components",
                        {{{"type", "level_setting"},
                          {"mission", "mission " + std::to_string(n)},
                          {"enemies", setup.levels[i].enemies},
                          {"needs_key", setup.levels[i].needs_key},
                          {"mission_time", setup.levels[i].seconds},
                          {"Position", name + "/Start"}}}},
                       {"children", {{{"name", "Start"}, {"position", {n, 0, 2 * n}}, {"rotation", {0, 10 * n, 0}}}}}});
    (*controller)["level"].push_back(name);
  }
  if (!setup.heroes) {
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const nlohmann::json& o) { return o.value("tag", "") == "Player"; }),
                  objects.end());
    (*controller)["Players"] = nlohmann::json::array();
  }
  if (setup.hero_template) {
    scene["templates"] = {{"Hero", hero_entry()}};
    (*controller)["playerTemplate"] = "Hero";
  }
  if (setup.spawn_point) {
    objects.push_back({{"name", "SpawnPoint"}, {"position", {5, 0, 5}}});
    (*controller)["spawnPoint"] = "SpawnPoint";
  }
  if (setup.reload_calls_continue)
    (*controller)["OnReloadGame"] = {{{"target", "GameController"}, {"call", "Continue"}}};
  return scene.dump();
}

inline iron::RuntimeConfig with_store_url() {
  iron::RuntimeConfig config;
  config.settings = {{"store_url", kStoreUrl}};
  return config;
}

class MissionGame : public testing_support::TestGame {
 public:
  explicit MissionGame(const SceneSetup& setup = {})
      : TestGame({{"MainScene", main_scene(setup)},
                  {"MainMenu", R"({"objects": []})"},
                  {"Loading", R"({"objects": []})"},
                  {"LevelManager", R"({"objects": []})"},
                  {"Arena", R"({"objects": [{"name": "NewHero", "components": [{"type": "HeroController"}]}]})"}},
                 with_store_url()) {}

  game::vGameController& controller() { return get<game::vGameController>("GameController"); }
  kit::HeroController& hero(const std::string& name = "Hero0") { return get<kit::HeroController>(name); }
  std::string text(const std::string& path) { return get<iron::Text>(path).text; }
  bool shown(const std::string& path) { return object(path).active_self(); }
  bool image_on(const std::string& path) { return get<iron::Image>(path).enabled(); }
  int plays(const std::string& path) { return get<iron::SoundSource>(path).play_count(); }
  float time_scale() { return runtime().clock().time_scale(); }

  /// The first frame runs the start-up; then the instruction panel is closed.
  void start_playing() {
    frames(1);
    controller().Continue();
  }
  /// Kills enemies the way the game counts them: their health runs out now and the next physics
  /// step counts the deaths. Runs one frame holding at least one physics step.
  void kill(const std::vector<std::string>& enemies) {
    for (const std::string& e : enemies) get<game::EnemyCharacter>("Enemies/" + e).damage(1000.0f);
    frames(1, iron::FrameClock::kPhysicsStep);
  }
};

}  // namespace mission_test
