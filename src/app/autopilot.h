// The autopilot: plays the current mission as a player would. It sees only what is drawn (the
// hero, the enemies, pickups and the key, the streets and buildings, the HUD's health bar and
// objective line) and acts only through the on-screen controls, pressed and dragged through the
// same touch path as a finger. Deterministic: the same scene, seed and frame rate play the same game.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_input.h"

namespace iron {
class Runtime;
class SceneObject;
}

namespace app {

class Autopilot {
 public:
  enum class Result { kPlaying, kWon, kFailed };

  /// Plays with `fingers` on `screen`: the window's input and screen, or the headless console's.
  Autopilot(iron::Runtime& runtime, iron::UiInput& fingers, iron::UiScreen screen);

  /// Looks at the screen and moves the fingers for the coming frame; call before each frame.
  void before_frame();
  /// Where the attempt stands after the frame just run; kWon and kFailed are final.
  Result after_frame();

  /// "autopilot mission=<n> result=<won|failed|playing> time_used=<s> health=<h>".
  std::string report() const;

  /// Lifts every finger (the run is over or handed back to the player).
  void release();

 private:
  struct Seen;  // what is on screen this frame
  enum class Mode { kFoot, kAir, kCar };

  Seen look() const;
  void decide(const Seen& seen);
  void walk_to(const Seen& seen, iron::Vec3 target, bool sprint);
  void fly_to(const Seen& seen, iron::Vec3 target);
  void drive_to(const Seen& seen, iron::Vec3 target);
  void fight(const Seen& seen, const iron::SceneObject& enemy, float distance);
  /// The next point to head for on the way to `target`, around the buildings in between.
  iron::Vec3 route(const Seen& seen, iron::Vec3 from, iron::Vec3 target) const;

  // Fingers on the screen, by control name.
  bool shown(const std::string& control) const;
  bool tap(const std::string& control);
  void hold(const std::string& control, bool down);
  void stick(const std::string& control, float x, float y);
  iron::SceneObject* control(const std::string& name) const;

  iron::Runtime& runtime_;
  iron::UiInput& fingers_;
  iron::UiScreen screen_;
  std::vector<std::string> held_;       // controls a finger holds now
  std::vector<std::string> sticks_;     // sticks a finger is on
  Result result_ = Result::kPlaying;
  float time_used_ = 0.0f;
  float health_ = 0.0f;
  int mission_ = 0;
  double busy_until_ = 0.0;  // game time until which a grab or a power plays out untouched
  double next_tap_ = 0.0;    // game time of the next allowed strike press
  // The hero's (or car's) speed over the ground and upwards, from where it was seen last.
  float speed_ = 0.0f;
  float climb_ = 0.0f;  // m/s upwards
  double last_decided_ = 0.0;
  float stuck_for_ = 0.0f;   // seconds the car has stood still
  double walk_until_ = 0.0;  // game time before which the car is not taken again
  double last_hop_ = 0.0;    // game time of the last jump over something in the way
  float wedged_for_ = 0.0f;  // seconds the hero has been neither standing nor flying nor falling
  double rise_until_ = 0.0;  // game time until which the hero climbs free
  iron::Vec3 free_from_{0.0f};  // where it was held
  std::size_t aimed_count_ = 0;  // enemies seen when the tank last brought one down
  double aiming_since_ = 0.0;
  iron::Vec3 last_at_{0.0f};
  double last_seen_ = 0.0;
};

}  // namespace app
