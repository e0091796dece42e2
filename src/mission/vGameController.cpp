#include "mission/vGameController.h"

#include <cstdint>
#include <iterator>

#include "ads/BannerAd.h"
#include "ads/ad_requests.h"
#include "combat/per_hero.h"
#include "menus/LevelManager.h"
#include "mission/time_format.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/settings_store.h"
#include "platform/ui/visibility.h"
#include "shared/attempt.h"
#include "shared/joysticks.h"

namespace game {

namespace {
constexpr double kStepSeconds = 1.5;                 // between the steps of the mission-complete sequence
constexpr float kDeathDelay = 0.001f;                // seconds from a death to the failed screen
const iron::Vec3 kOffStage{-600.0f, 0.0f, -700.0f};  // where a failed hero is parked, out of sight
constexpr float kHealthBarFull = 100.0f;  // fixed, not the hero's maximum: more health still reads full

void set_number(const iron::Ref<iron::Text>& text, std::int32_t value) {
  if (text) text->text = std::to_string(value);
}

// Store values are not checked: an index outside the list activates nothing (false).
bool activate_at(const std::vector<iron::ObjRef>& list, std::int64_t index) {
  if (index < 0 || index >= static_cast<std::int64_t>(list.size())) return false;
  const iron::ObjRef& chosen = list[static_cast<std::size_t>(index)];
  iron::set_shown(chosen, true);
  return bool(chosen);
}

using Check = void (vGameController::*)();
constexpr Check kChecks[] = {
    &vGameController::Level1,  &vGameController::Level2,  &vGameController::Level3,  &vGameController::Level4,
    &vGameController::Level5,  &vGameController::Level6,  &vGameController::Level7,  &vGameController::Level8,
    &vGameController::Level9,  &vGameController::Level10, &vGameController::Level11, &vGameController::Level12,
    &vGameController::Level13, &vGameController::Level14, &vGameController::Level15, &vGameController::Level16,
    &vGameController::Level17, &vGameController::Level18, &vGameController::Level19, &vGameController::Level20,
};
constexpr int kMissions = static_cast<int>(std::size(kChecks));
}  // namespace

void vGameController::declare(iron::Fields<vGameController>& f) {
  IRON_FIELDS(f, Players, level, canvas_failed, canvas_MC, canvas_Pause, Score, Score_Gain,
      Score_failed, failure_reason, Timer, Instruction_Pannel, mobile_control, pause_bttn, car_btn, Hero_btn,
      Gas_btn, brk_btn, Vehicle_canvas, Vehicle_camera, particles, win_sound, fail_sound, MinMap,
      loading_text, loading_circle, timer, Scorer, setting_btn, health_Bar, health_Bar_B, profile,
      spawnPoint, playerTemplate, OnReloadGame, Vol);
  IRON_OPS(f, Continue, pause, resume, home, Restart, Next_Level, Rate_now, exit, ResetScene);
}

void vGameController::on_first_frame() {
  iron::SettingsStore& store = runtime().store();
  // The music waits for the instruction panel to close.
  if (iron::SceneObject* music = scene().find_with_tag("BG_Sound")) {
    background_sound = music->ref();
    if (auto* sound = music->get<iron::SoundSource>()) sound->stop();
  }
  // A fresh attempt: no kills, no win, no key, and a clock that waits for Continue whatever the
  // previous attempt left in `time_run` (a timeout leaves it running, which would count a new
  // attempt down under its briefing).
  Attempt& a = attempt(runtime());
  a.time_run = false;
  a.kill = 0;
  failed = false;
  a.Mission = false;
  a.key = false;
  // The chosen hero, with the pause and car buttons hidden until the briefing is closed.
  iron::set_shown({pause_bttn, car_btn}, false);
  // A stored hero outside the roster (a hand-edited or older store) plays the first hero, as every
  // per-hero list of the scene reads it; otherwise no body would be in play.
  const std::int32_t hero = hero_index(runtime(), Players.size());
  if (!Players.empty() && hero != stored_hero(runtime()))
    runtime().log("CurrentItemInPlay " + std::to_string(stored_hero(runtime())) + " is no hero; the first hero plays");
  activate_at(Players, hero);
  a.enemyscore = 0;
  // The chosen mission. Its level_setting starts in this same first-frame pass, so the target and the time are
  // published before the first after-frame pass reads them.
  level_started_ = activate_at(level, std::int64_t{store.get_int("CurrentLevel", 1)} - 1);
  // The coin balance and the briefing, with the play controls hidden behind it.
  set_number(Score, store.get_int("Score", 0));
  iron::set_shown({Instruction_Pannel}, true);
  iron::set_shown({mobile_control}, false);
  show_joysticks(scene(), false);
  // The hero the scene already holds, and its animation controller.
  if (iron::SceneObject* hero = scene().find_with_tag("Player")) {
    player22 = hero->ref();
    if (auto* animator = hero->get_in_children<iron::Animator>(true)) anim = animator->ref<iron::Animator>();
  }
  // After a scene load a hero that did not survive is replaced; the subscription ends with this object.
  runtime().scene_loaded().connect(object().token(),
                                   [this](const std::string& name) { OnLevelFinishedLoading(name); });
  // Watch that hero's death, or spawn one when the scene has none.
  attach_hero();
}

void vGameController::attach_hero() {
  if (auto* hero = scene().find_component<kit::HeroController>()) {
    currentPlayer = hero->object().ref();
    currentController = hero->ref<kit::HeroController>();
    watch(*hero);
    return;
  }
  if (!currentPlayer && playerTemplate && spawnPoint) Spawn(spawnPoint);
}

void vGameController::watch(kit::HeroController& hero) {
  hero.died().connect(object().token(), [this](iron::SceneObject& body) { OnCharacterDead(body); });
}

void vGameController::on_after_frame() {
  Attempt& a = attempt(runtime());
  // The timer text shows the time as it stood before this frame's count-down.
  const float before = a.missiontime;
  if (a.time_run) a.missiontime -= runtime().clock().delta();
  if (Timer) Timer->text = convertToHHMMSS(before);
  // Time is up: the attempt fails once.
  if (a.missiontime <= 0 && !failed) {
    failed = true;
    if (Timer) Timer->text = "00:00";
    fail(0.0f, "Time is up");
  }
  // The health bar follows the hero until the attempt fails.
  if (!failed && health_Bar && player22)
    if (auto* hero = player22->get<kit::HeroController>()) health_Bar->set_fill(hero->health / kHealthBarFull);
  // The music follows the volume slider.
  if (background_sound && Vol)
    if (auto* music = background_sound->get<iron::SoundSource>()) music->set_volume(Vol->value());
  // The current mission's objective check. Runs in every state, failed or won; only the reset of `kill` stops a repeated win.
  const int mission = runtime().store().get_int("CurrentLevel", 1);
  if (mission >= 1 && mission <= kMissions) (this->*kChecks[mission - 1])();
  // Past the target the exact count can no longer be met: rather than leave an attempt that cannot
  // be won running until the clock ends it, it fails now, as a timeout does, saying why.
  if (level_started_ && !failed && !a.Mission && a.kill > a.enemies_count) {
    failed = true;
    fail(0.0f, "Too many enemies destroyed");
  }
  // Kills pay into the stored balance as they happen; a coin text that waited for the win would
  // show a balance the player no longer has.
  set_number(Score, runtime().store().get_int("Score", 0));
}

std::string vGameController::convertToHHMMSS(float seconds) { return clock_text(seconds); }

std::string vGameController::doubleDigitFormat(int value) { return double_digit(value); }

void vGameController::objective() {
  Attempt& a = attempt(runtime());
  if (a.kill != a.enemies_count) return;
  if (a.needs_key && !a.key) return;
  start_sequence(MC());
  set_number(Score, runtime().store().get_int("Score", 0));
  set_number(Score_Gain, a.enemyscore);
  a.kill = 0;
}

void vGameController::Level1() { objective(); }
void vGameController::Level2() { objective(); }
void vGameController::Level3() { objective(); }
void vGameController::Level4() { objective(); }
void vGameController::Level5() { objective(); }
void vGameController::Level6() { objective(); }
void vGameController::Level7() { objective(); }
void vGameController::Level8() { objective(); }
void vGameController::Level9() { objective(); }
void vGameController::Level10() { objective(); }
void vGameController::Level11() { objective(); }
void vGameController::Level12() { objective(); }
void vGameController::Level13() { objective(); }
void vGameController::Level14() { objective(); }
void vGameController::Level15() { objective(); }
void vGameController::Level16() { objective(); }
void vGameController::Level17() { objective(); }
void vGameController::Level18() { objective(); }
void vGameController::Level19() { objective(); }
void vGameController::Level20() { objective(); }

iron::Sequence vGameController::dead(float a) {
  failed = true;
  if (fail_sound) fail_sound->play();
  ads::show_interstitial(scene());
  co_await iron::wait_seconds(a);
  iron::set_shown({MinMap, profile}, false);
  show_health_bars(false);
  iron::set_shown({canvas_failed}, true);
  iron::set_shown({Vehicle_canvas}, false);
  // Nothing of play stays touchable under the failed screen.
  iron::set_shown({mobile_control, pause_bttn, car_btn}, false);
  show_joysticks(scene(), false);
  // The vehicle camera is a behaviour of that object, not a component of its own yet.
  if (Vehicle_camera)
    for (auto& c : Vehicle_camera->components()) c->set_enabled(false);
  attempt(runtime()).kill = 0;
  set_number(Score_failed, attempt(runtime()).enemy_kill);
  if (player22) player22->set_position(kOffStage);
  iron::set_shown({timer, Scorer, setting_btn}, false);
}

iron::Sequence vGameController::MC() {
  attempt(runtime()).Mission = true;
  LevelManager::LevelCompleted(runtime());
  iron::set_shown({Vehicle_canvas}, false);
  show_joysticks(scene(), false);
  iron::set_shown({pause_bttn, car_btn, MinMap, profile}, false);
  show_health_bars(false);
  iron::set_shown({mobile_control, timer, Scorer, setting_btn}, false);
  co_await iron::wait_seconds(kStepSeconds);
  mission_complete();
  co_await iron::wait_seconds(kStepSeconds);
  iron::set_shown({particles}, true);
  co_await iron::wait_seconds(kStepSeconds);
  iron::set_shown({canvas_MC}, true);
}

void vGameController::mission_complete() {
  ads::show_interstitial(scene());
  if (win_sound) win_sound->play();
  if (anim) anim->play("Victory11");
  attempt(runtime()).time_run = false;
}

void vGameController::OnCharacterDead(iron::SceneObject& /*hero*/) { fail(kDeathDelay, "Your hero was destroyed"); }

void vGameController::fail(float delay, const char* reason) {
  if (failure_reason) failure_reason->text = reason;
  start_sequence(dead(delay));
}

void vGameController::Spawn(const iron::ObjRef& point) {
  if (!playerTemplate || !point) return;
  iron::SceneObject* hero = scene().instantiate(playerTemplate, point->position(), point->rotation());
  if (!hero) return;
  currentPlayer = hero->ref();
  if (auto* controller = hero->get_in_children<kit::HeroController>(true)) {
    currentController = controller->ref<kit::HeroController>();
    watch(*controller);
  }
  OnReloadGame.invoke();
}

void vGameController::OnLevelFinishedLoading(const std::string& /*scene_name*/) {
  // A hero that didn't survive the load counts as dead.
  if (currentController && currentController->health > 0) return;
  OnReloadGame.invoke();
  attach_hero();
}

void vGameController::Continue() {
  if (background_sound)
    if (auto* music = background_sound->get<iron::SoundSource>()) music->play();
  iron::set_shown({Instruction_Pannel}, false);
  iron::set_shown({mobile_control}, true);
  attempt(runtime()).time_run = true;
  show_joysticks(scene(), true);
  iron::set_shown({pause_bttn, car_btn}, true);
}

void vGameController::pause() {
  iron::set_shown({Hero_btn, Gas_btn, brk_btn, MinMap, profile}, false);
  iron::set_shown({canvas_Pause}, true);
  show_health_bars(false);
  runtime().clock().set_time_scale(kPausedTimeScale);
}

void vGameController::resume() {
  iron::set_shown({Hero_btn, Gas_btn, brk_btn}, true);
  ads::show_interstitial(scene());
  runtime().clock().set_time_scale(1.0f);
  show_health_bars(true);
  iron::set_shown({MinMap, profile}, true);
  iron::set_shown({canvas_Pause, loading_text, loading_circle}, false);
}

void vGameController::home() {
  runtime().clock().set_time_scale(1.0f);
  show_loading();
  BannerAd::wide(runtime()).showBanner = false;
  ads::show_video(scene());
  runtime().load_scene("MainMenu");
}

void vGameController::Restart() {
  runtime().clock().set_time_scale(1.0f);
  show_loading();
  iron::set_shown({canvas_Pause}, false);
  ads::show_video(scene());
  // The loading screen brings the play scene back with the same stored mission and hero.
  runtime().load_scene("Loading");
}

void vGameController::Next_Level() {
  runtime().clock().set_time_scale(1.0f);
  show_loading();
  attempt(runtime()).kill = 0;
  ads::show_video(scene());
  // Level select unlocks the next mission from the stored completions; "CurrentLevel" stays.
  runtime().load_scene("LevelManager");
}

void vGameController::Rate_now() {
  // Every way out leaves normal speed behind: a pause before it would strand the menus.
  runtime().clock().set_time_scale(1.0f);
  runtime().open_url(runtime().setting("store_url"));
  iron::set_shown({canvas_failed}, false);
  BannerAd::wide(runtime()).showBanner = false;
  runtime().load_scene("MainMenu");
}

void vGameController::exit() {
  runtime().clock().set_time_scale(1.0f);
  runtime().quit();
}

void vGameController::ResetScene() {
  runtime().clock().set_time_scale(1.0f);
  runtime().load_scene(runtime().active_scene_name());
}

void vGameController::show_loading() { iron::set_shown({loading_text, loading_circle}, true); }

void vGameController::show_health_bars(bool on) {
  for (auto* bar : {&health_Bar, &health_Bar_B})
    if (*bar) (*bar)->set_enabled(on);
}

IRON_COMPONENT(vGameController);

}  // namespace game
