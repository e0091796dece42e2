// Everything a player does is heard: a scripted fight in the shipped play scene, mixed offline on a
// loopback sound device. Before each step the mix falls quiet (the music is turned down), so what
// is heard after it comes from that step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "kits/character/enemy_ai.h"
#include "kits/character/hero_controller.h"
#include "pickups/Bonus_for_Player.h"
#include "platform/audio/audio_service.h"
#include "platform/nav/nav_agent.h"
#include "platform/scene.h"
#include "platform/ui/controls.h"
#include "platform/ui/widgets.h"
#include "support/shipped_scene.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFrameSamples = kRate / 60;
constexpr int kQuiet = 60;     // of 32767: what is left of the last sound's tail
constexpr int kAudible = 600;

class FightSounds : public ::testing::Test {
 public:
  /// Mission 2 (it has a key to find) with hero `hero`, past the briefing, music turned down.
  void start(int hero = 0) {
    runtime_ = testing_support::start_shipped_scene(2);
    runtime_->store().set_int("CurrentItemInPlay", hero);
    std::ostringstream err;
    iron::start_audio(*runtime_, [](std::string& why) { return iron::AudioDevice::open_loopback(kRate, why); },
                      err);
    audio_ = runtime_->service<iron::AudioService>();
    ASSERT_NE(audio_, nullptr) << err.str();
    runtime_->load_scene_now("MainScene");
    frames(1);
    scene().find_any("Canvas/settings_panel/Vol")->get<iron::Slider>()->set_value(0);
    hero_ = scene().find("Hero" + std::to_string(hero + 1));
    ASSERT_NE(hero_, nullptr);
  }
  iron::Scene& scene() { return runtime_->scene(); }
  void press(const std::string& name) {
    iron::SceneObject* o = scene().find(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->get<iron::Button>()->press()) << name;
  }
  /// Runs `n` frames, mixing each; the loudest sample heard.
  int frames(int n) {
    int peak = 0;
    for (int i = 0; i < n; ++i) {
      runtime_->run_frame(1.0 / 60);
      for (auto s : audio_->device().render(kFrameSamples)) peak = std::max(peak, std::abs(int(s)));
    }
    return peak;
  }
  /// Lets the last sounds die away; fails when they never do.
  void until_quiet() {
    for (int i = 0; i < 300; ++i)
      if (frames(6) < kQuiet) return;
    FAIL() << "the mix never fell quiet";
  }
  /// Does `action` once the mix is quiet, skips `skip` frames, and returns the loudest sample
  /// of the `listen` frames after.
  int heard_after(const std::function<void()>& action, int listen = 30, int skip = 0) {
    until_quiet();
    action();
    frames(skip);
    return frames(listen);
  }
  iron::SceneObject& enemy() { return *scene().find("Level2/Enemy2_1"); }
  /// Puts the enemy right in front of the hero.
  void enemy_in_reach() {
    enemy().set_position(hero_->position() + hero_->forward() * 2.0f);
    frames(1);
  }

  std::unique_ptr<iron::Runtime> runtime_;
  iron::AudioService* audio_ = nullptr;
  iron::SceneObject* hero_ = nullptr;
};

struct Step {
  const char* event;
  std::function<void(FightSounds&)> action;
  int listen = 30;
  int skip = 0;  ///< frames between the action and the sound it must make
  std::function<void(FightSounds&)> then = [](FightSounds&) {};  ///< undoes the action, once heard
};

TEST_F(FightSounds, EveryActionOfAFightIsHeard) {
  start();
  const Step steps[] = {
      {"a click of a button", [](FightSounds& t) { t.press("Continue"); }},
      {"footsteps", [](FightSounds& t) { t.scene().find("joy1")->get<iron::Joystick>()->set_axis(0, 1); }, 40, 0,
       [](FightSounds& t) { t.scene().find("joy1")->get<iron::Joystick>()->set_axis(0, 0); }},
      {"a jump", [](FightSounds& t) { t.press("Jump"); }, 15},
      // Up at 7 m/s: back on the street some 1.4 s after the jump, when its own sound is long over.
      {"the landing", [](FightSounds&) {}, 90},
      {"a swing at the air", [](FightSounds& t) { t.press("Attack"); }, 15},
      {"a punch and the enemy's clank", [](FightSounds& t) {
         t.enemy_in_reach();
         t.press("Attack");
       }, 15},
      {"the enemy's death", [](FightSounds& t) { t.enemy().get<kit::EnemyAI>()->health = -1; }},
      {"the hero hurt", [](FightSounds& t) { t.hero_->get<kit::HeroController>()->damage(1); }, 15},
      {"the slam", [](FightSounds& t) {
         t.scene().find_any("Power1")->set_active(true);
         t.press("Power1");
       }, 60},
      {"the projectile", [](FightSounds& t) {
         t.scene().find_any("Power2")->set_active(true);
         t.press("Power2");
       }, 60},
      {"a coin", [](FightSounds& t) {
         // The coin an enemy drops, dropped at the hero's feet.
         const auto& coin = t.scene().find_any("Level2/Enemy2_2")->get<game::Bonus_for_Player>()->bonus_thing;
         t.scene().instantiate(coin, t.hero_->position() + iron::kUp, iron::kIdentityRotation);
       }, 20},
      {"the key", [](FightSounds& t) { t.hero_->set_position(t.scene().find("Level2/Key2")->position()); }, 20},
      {"a health pickup", [](FightSounds& t) { t.hero_->set_position(t.scene().find("Level2/HealthPickup2_1")->position()); },
       20},
      {"a street car's horn", [](FightSounds& t) {
         // Held at its corner, so it can't turn away from the robot in its lane.
         iron::SceneObject* car = t.scene().find("StreetCar1");
         car->get<iron::NavAgent>()->stop();
         t.frames(1);
         t.hero_->set_position(car->position() + car->forward() * 6.0f);
       }, 30},
      {"the transformation", [](FightSounds& t) { t.press("transfor_car"); }, 20},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.event);
    EXPECT_GT(heard_after([&] { step.action(*this); }, step.listen, step.skip), kAudible);
    step.then(*this);
  }
}

TEST_F(FightSounds, TheCarFormsEngineFollowsItsSpeedAndTheTankIsHeardFiring) {
  start(8);  // the tank
  press("Continue");
  frames(30);
  press("transfor_car");
  frames(80);  // the switch and its own sound
  EXPECT_GT(frames(30), kAudible) << "the engine runs in car form";
  iron::SoundSource* hum = scene().find("HeroCar9/EngineSound")->get<iron::SoundSource>();
  const float idle = hum->pitch;
  scene().find("Gas")->get<iron::HoldButton>()->on_press(true);
  frames(120);
  EXPECT_GT(hum->pitch, idle + 0.1f) << "the engine rises with the speed";
  scene().find("Gas")->get<iron::HoldButton>()->on_press(false);
  // The engine hums on; the shot must stand out over it.
  const int hum_only = frames(30);
  press("tank_shooting");
  EXPECT_GT(frames(20), hum_only + kAudible) << "the tank's shot";
  // Back to the robot and into the car again: the engine is heard again, not only the first time.
  press("transfor_Hero");
  frames(90);
  until_quiet();
  press("transfor_car");
  frames(80);
  EXPECT_GT(frames(30), kAudible) << "the engine runs in car form again";
}

TEST_F(FightSounds, WinningAndFailingEachEndOnTheirStinger) {
  for (const bool win : {true, false}) {
    SCOPED_TRACE(win ? "win" : "fail");
    start();
    press("Continue");
    until_quiet();
    if (win) {
      hero_->set_position(scene().find("Level2/Key2")->position());  // this mission also asks for its key
      until_quiet();
      for (iron::SceneObject* e : scene().find_all_with_tag("Enemy"))
        if (auto* ai = e->get<kit::EnemyAI>()) ai->health = -1;
    } else {
      hero_->get<kit::HeroController>()->damage(1000);
    }
    // The deaths' own blasts and the hurt cry are over within 1.3 s; the stingers last longer.
    frames(80);
    EXPECT_GT(frames(30), kAudible);
  }
}

}  // namespace
