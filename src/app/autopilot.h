// The autopilot: plays the current mission as a player would. It sees only what is drawn (the
// hero, the enemies, pickups and the key, the streets and buildings, the HUD's health bar and
// objective line) and acts only through the on-screen controls, pressed and dragged through the
// same touch path as a finger. Deterministic: the same scene, seed and frame rate play the same game.
#pragma once

#include <deque>
#include <map>
#include <memory>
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
namespace game {
class level_setting;
class vGameController;
}

namespace app {

class Autopilot {
 public:
  enum class Result { kPlaying, kWon, kFailed };

  /// Plays with `fingers` on `screen`: the window's input and screen, or the headless console's.
  Autopilot(iron::Runtime& runtime, iron::UiInput& fingers, iron::UiScreen screen);
  ~Autopilot();

  /// Looks at the screen and moves the fingers for the coming frame; call before each frame.
  void before_frame();
  /// Where the attempt stands after the frame just run; kWon and kFailed are final.
  Result after_frame();

  /// "autopilot mission=<n> result=<won|failed|playing> time_used=<s> health=<h>".
  std::string report() const;

  /// Lifts every finger (the run is over or handed back to the player).
  void release();

 private:
  struct City;  // the buildings and streets
  struct Seen;  // what is on screen this frame
  enum class Mode { kFoot, kAir, kCar };

  Seen look() const;
  /// The bodies, enemies and pickups of the scene, shown or not: what look() looks at. Searched
  /// anew when objects come or go, and every second.
  const std::vector<iron::ObjRef>& things() const;
  const City& city() const;
  void decide(const Seen& seen);
  void walk_to(const Seen& seen, iron::Vec3 target, bool sprint);
  void fly_to(const Seen& seen, iron::Vec3 target);
  void drive_to(const Seen& seen, iron::Vec3 target);
  /// The car's speed along its heading, negative when it rolls backwards.
  float forward_speed(const Seen& seen) const;
  /// Follows the body's motion over the last few frames.
  void track(const Seen& seen);
  void fight(const Seen& seen, const iron::SceneObject& enemy, float distance);
  /// On the ground, the way out of the enemies pressing round the hero.
  iron::Vec3 away_from_press(const Seen& seen) const;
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
  mutable std::map<std::string, iron::ObjRef> controls_;  // on-screen controls and HUD, by name
  mutable std::unique_ptr<City> city_;
  mutable std::vector<iron::ObjRef> things_;
  mutable std::size_t things_in_ = 0;  // objects in the scene when things_ was made
  mutable double things_until_ = 0.0;
  iron::Ref<game::level_setting> level_;  // the mission in play
  iron::Ref<game::vGameController> controller_;
  std::vector<std::string> held_;       // controls a finger holds now
  std::vector<std::string> sticks_;     // sticks a finger is on
  Result result_ = Result::kPlaying;
  float time_used_ = 0.0f;
  float health_ = 0.0f;
  int mission_ = 0;
  double busy_until_ = 0.0;  // game time until which a grab or a power plays out untouched
  double next_tap_ = 0.0;    // game time of the next allowed strike press
  // Where the hero (or car) was seen in the last few frames, and its motion from them.
  std::deque<std::pair<double, iron::Vec3>> track_;
  const iron::SceneObject* tracked_ = nullptr;  // the body the track follows
  iron::Vec3 velocity_{0.0f};
  float speed_ = 0.0f;  // m/s over the ground
  float climb_ = 0.0f;  // m/s upwards
  std::optional<double> last_decided_;
  float stuck_for_ = 0.0f;   // seconds the car hasn't gone forward
  double walk_until_ = 0.0;  // game time before which the car is not taken again
  double last_hop_ = 0.0;    // game time of the last jump over something in the way
  float wedged_for_ = 0.0f;  // seconds the hero has been neither standing nor flying nor falling
  double rise_until_ = 0.0;  // game time until which the hero climbs free
  iron::Vec3 free_from_{0.0f};  // where it was held
  iron::Vec3 free_to_{0.0f};    // where it comes down
  std::size_t aimed_count_ = 0;  // enemies seen when the tank last brought one down
  double aiming_since_ = 0.0;
};

}  // namespace app
