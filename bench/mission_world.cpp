#include "mission_world.h"

#include "kits/character/hero_controller.h"
#include "platform/device.h"
#include "platform/nav/nav_world.h"
#include "platform/scene.h"
#include "platform/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/widgets.h"

namespace bench {

void MissionWorld::frame(double seconds) {
  if (hero) hero->health = hero->max_health;
  runtime->run_frame(seconds);
}

MissionWorld mission_loaded(int mission, const std::filesystem::path& assets, bool real_time) {
  auto store = std::make_unique<iron::MemorySettingsStore>();
  store->set_int("CurrentLevel", mission);
  iron::RuntimeConfig config;
  config.assets = assets;
  MissionWorld w{std::make_unique<iron::Runtime>(config, std::move(store), std::make_unique<iron::RecordingDevice>())};
  w.runtime->navigation().set_background_builds(real_time);
  // As the game comes to it from the loading screen: the frame that loads the scene also starts it.
  w.runtime->load_scene("MainScene");
  w.runtime->run_frame(kFrame60);
  return w;
}

void close_briefing(MissionWorld& w) {
  w.runtime->scene().find("Continue")->get<iron::Button>()->press();
  if (iron::SceneObject* hero = w.runtime->scene().find_with_tag("Player")) w.hero = hero->get<kit::HeroController>();
}

MissionWorld mission_start(int mission, const std::filesystem::path& assets) {
  MissionWorld w = mission_loaded(mission, assets);
  close_briefing(w);
  return w;
}

MissionWorld mission_engaged(int mission, const std::filesystem::path& assets) {
  MissionWorld w = mission_start(mission, assets);
  // The middle of the squad the mission placed ahead of the start point.
  iron::Vec3 middle{0.0f};
  int squad = 0;
  for (iron::SceneObject* e : w.runtime->scene().find_all_with_tag("Enemy"))
    if (e->name().find('x') == std::string::npos) {  // copies made for the growth series stay out of it
      middle += e->position();
      ++squad;
    }
  if (w.hero && squad > 0) w.hero->object().set_position(middle / float(squad));
  for (int i = 0; i < 120; ++i) w.frame(kFrame60);
  return w;
}

std::filesystem::path crowd_assets(int crowd) {
  if (crowd <= 1) return IRONPOLIS_ASSET_DIR;
  return std::filesystem::path(IRONPOLIS_BENCH_CROWD_DIR) / ("crowd" + std::to_string(crowd));
}

}  // namespace bench
