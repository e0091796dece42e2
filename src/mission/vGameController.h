// The manager of the play scene: prepares the chosen hero and mission, counts the mission time
// down, keeps the HUD, runs the current mission's objective check every frame, and owns the
// paused, failed and complete states with the buttons that lead out of them.
#pragma once

#include <string>
#include <vector>

#include "kits/character/hero_controller.h"
#include "platform/animation/animator.h"
#include "platform/audio/sound_source.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/fields.h"
#include "platform/frame_clock.h"
#include "platform/sequence.h"
#include "platform/ui/widgets.h"

namespace game {

//// Every reference the scene sets may be left empty: the step that uses it is then skipped. The
/// attempt's class-wide values (`time_run`, `Mission`, `key`, the kill tally, the target and the
/// remaining time) are the runtime's Attempt (shared/attempt.h).
class vGameController : public iron::Component {
 public:
  /// Time scale while paused: tiny rather than 0, so the game is practically frozen.
  static constexpr float kPausedTimeScale = iron::FrameClock::kPausedScale;

  /// One hero per selectable hero, in the hero selection order (index "CurrentItemInPlay").
  std::vector<iron::ObjRef> Players;
  /// The object tagged "Player", found at start; moved away when an attempt fails.
  iron::ObjRef player22;
  /// The animation controller of `player22` (on it or below), taken at start.
  iron::Ref<iron::Animator> anim;
  /// The mission level objects; mission n is at n − 1.
  std::vector<iron::ObjRef> level;
  iron::ObjRef canvas_failed;
  iron::ObjRef canvas_MC;
  iron::ObjRef canvas_Pause;
  /// HUD coin text: the stored balance, refreshed every frame as kills pay.
  iron::Ref<iron::Text> Score;
  /// Receives `enemyscore` when the mission is won.
  iron::Ref<iron::Text> Score_Gain;
  /// Receives `enemy_kill` when the attempt fails.
  iron::Ref<iron::Text> Score_failed;
  /// On the failed screen: why the attempt failed (time up, the hero destroyed, the target passed).
  iron::Ref<iron::Text> failure_reason;
  /// HUD remaining-time text.
  iron::Ref<iron::Text> Timer;
  iron::ObjRef Instruction_Pannel;
  iron::ObjRef mobile_control;
  /// This attempt has failed; blocks a second timeout and freezes the health bar.
  bool failed = false;
  iron::ObjRef pause_bttn;
  iron::ObjRef car_btn;
  iron::ObjRef Hero_btn;
  iron::ObjRef Gas_btn;
  iron::ObjRef brk_btn;
  iron::ObjRef Vehicle_canvas;
  /// Carries the vehicle camera behaviour; every component on it is disabled when play ends.
  iron::ObjRef Vehicle_camera;
  iron::ObjRef particles;
  iron::Ref<iron::SoundSource> win_sound;
  iron::Ref<iron::SoundSource> fail_sound;
  /// The music object, found at start by tag "BG_Sound".
  iron::ObjRef background_sound;
  iron::ObjRef MinMap;
  iron::ObjRef loading_text;
  iron::ObjRef loading_circle;
  /// HUD group holding `Timer`.
  iron::ObjRef timer;
  /// HUD group holding `Score`.
  iron::ObjRef Scorer;
  iron::ObjRef setting_btn;
  /// Fill = hero health / 100, every frame until the attempt fails.
  iron::Ref<iron::Image> health_Bar;
  iron::Ref<iron::Image> health_Bar_B;
  iron::ObjRef profile;
  /// Where `Spawn` puts a hero when the scene has none (world position and rotation).
  iron::ObjRef spawnPoint;
  /// The hero `Spawn` creates.
  iron::Template playerTemplate;
  /// Raised after `Spawn` and when a scene loads while the hero in play is dead or gone.
  iron::Event OnReloadGame;
  /// The hero in play and its controller.
  iron::ObjRef currentPlayer;
  iron::Ref<kit::HeroController> currentController;
  /// Music volume, copied to the music every frame.
  iron::Ref<iron::Slider> Vol;

  void on_first_frame() override;
  void on_after_frame() override;

  // Buttons.
  /// Closes the instruction panel and starts play: music, controls and the timer.
  void Continue();
  void pause();
  void resume();
  // The ways out; scene loads happen at the start of the next frame.
  void home();
  void Restart();
  void Next_Level();
  void Rate_now();
  void exit();
  void ResetScene();

  /// `seconds` as the HUD's timer shows it ("01:30", "01:01:40"); see clock_text.
  static std::string convertToHHMMSS(float seconds);
  static std::string doubleDigitFormat(int value);

  /// The failure sequence: sound and interstitial now, the failed screen after `a` seconds of game
  /// time (never before the next frame).
  iron::Sequence dead(float a);
  /// The mission-complete sequence: the win is recorded and the HUD hidden at once, the complete
  /// screen shown 4.5 s later.
  iron::Sequence MC();
  /// Victory effects; stops the timer.
  void mission_complete();
  /// The hero's death notification: a failure after 0.001 s, whatever `failed` is.
  void OnCharacterDead(iron::SceneObject& hero);
  /// Creates a hero from `playerTemplate` at `point` and attaches to it; nothing without both.
  void Spawn(const iron::ObjRef& point);
  /// After a scene load: re-attaches to a hero unless the hero in play is alive.
  void OnLevelFinishedLoading(const std::string& scene_name);

  // Objective checks of missions 1 … 20: kill == target, and `key` where the level needs it.
  void Level1();
  void Level2();
  void Level3();
  void Level4();
  void Level5();
  void Level6();
  void Level7();
  void Level8();
  void Level9();
  void Level10();
  void Level11();
  void Level12();
  void Level13();
  void Level14();
  void Level15();
  void Level16();
  void Level17();
  void Level18();
  void Level19();
  void Level20();

  static void declare(iron::Fields<vGameController>& f);

 private:
  /// Takes the first live hero controller, or spawns one when the scene has none.
  void attach_hero();
  /// Fails the attempt: `reason` on the failed screen, then the failure sequence `dead(delay)`.
  void fail(float delay, const char* reason);
  void watch(kit::HeroController& hero);
  void objective();
  void show_loading();
  void show_health_bars(bool on);

  bool level_started_ = false;  // the stored mission's level object was there to start
};

}  // namespace game
