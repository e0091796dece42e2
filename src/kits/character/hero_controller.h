// Character kit: the player's robot. Health and death; walking and sprinting by the movement stick
// relative to the view, jumping, flight (gravity off, up and down on held buttons), grounded
// detection by a ball dropped under the feet, and a melee strike that turns to the nearest living
// enemy within reach.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/signal.h"
#include "platform/ui/controls.h"

namespace iron {
class RigidBody;
class Collider;
}

namespace kit {

class EnemyAI;

class HeroController : public iron::Component {
 public:
  // Listed with the game's heroes built on it: the enemies look for the hero in this list, not in
  // the whole scene (a search each of them made on its first step of play).
  static constexpr bool kListed = true;
  using ListedAs = HeroController;

  float health = 100.0f;      ///< current health; no lower bound
  float max_health = 100.0f;  ///< health the hero starts with and heals up to

  // Locomotion, all set in the scene. Speeds in m/s.
  float walk_speed = 6.0f;
  float sprint_speed = 12.0f;
  float fly_speed = 10.0f;
  float climb_speed = 6.0f;    ///< vertical speed of fly up / fly down
  float jump_speed = 7.0f;     ///< upward speed given by a jump
  float ground_probe = 0.25f;  ///< metres below the feet that still count as standing
  float melee_damage = 20.0f;
  float melee_reach = 3.0f;    ///< metres, horizontal, from the hero's origin to the enemy's
  float melee_interval = 0.4f; ///< seconds between two strikes
  /// The movement stick; the object tagged "joy1" when unset.
  iron::Ref<iron::Joystick> move_stick;
  iron::Ref<iron::HoldButton> sprint_control;
  iron::Ref<iron::HoldButton> fly_up_control;
  iron::Ref<iron::HoldButton> fly_down_control;
  /// Movement is relative to this object's heading (the camera); world axes when empty.
  iron::ObjRef view;

  /// Raised once, in the step or frame in which health first reaches 0 or less, with the hero's object.
  iron::Signal<iron::SceneObject&>& died() { return died_; }
  bool dead() const { return dead_; }

  bool grounded() const { return grounded_; }
  bool sprinting() const { return sprinting_; }
  bool flying() const { return flying_; }
  /// Set by the locomotion (and by tests of a hero without a body, which has no locomotion).
  void set_states(bool grounded, bool sprinting, bool flying);

  /// Takes `amount` off the health (negative heals).
  void damage(float amount);

  // Buttons; they act only on a live, living hero.
  /// Strikes the nearest living enemy within reach, turning the hero to it; a swing at the air
  /// without one.
  void Attack();
  /// Turns the hero to the nearest living enemy within `reach` metres (horizontal, and about
  /// level with the hero); returns it, or nullptr when there is none and the hero keeps its heading.
  EnemyAI* face_nearest_enemy(float reach);
  void Jump();
  /// Toggles flight.
  void Fly();

  void on_first_frame() override;
  void on_physics_step() override;
  void on_frame() override;

  template <class C>
  static void declare_kit_fields(iron::Fields<C>& f) {
    IRON_FIELDS(f, health, view)
        .field("maxHealth", &HeroController::max_health)
        .field("walkSpeed", &HeroController::walk_speed)
        .field("sprintSpeed", &HeroController::sprint_speed)
        .field("flySpeed", &HeroController::fly_speed)
        .field("climbSpeed", &HeroController::climb_speed)
        .field("jumpSpeed", &HeroController::jump_speed)
        .field("groundProbe", &HeroController::ground_probe)
        .field("meleeDamage", &HeroController::melee_damage)
        .field("meleeReach", &HeroController::melee_reach)
        .field("meleeInterval", &HeroController::melee_interval)
        .field("moveStick", &HeroController::move_stick)
        .field("sprintControl", &HeroController::sprint_control)
        .field("flyUpControl", &HeroController::fly_up_control)
        .field("flyDownControl", &HeroController::fly_down_control);
    IRON_OPS(f, Attack, Jump, Fly);
  }
  static void declare(iron::Fields<HeroController>& f) { declare_kit_fields(f); }

 protected:
  /// Plays the death state and notifies once health has run out.
  void check_death();

 private:
  bool can_act() const { return is_live() && !dead_; }
  void move();
  void probe_ground();
  /// The nearest living, active enemy within `reach`, or nullptr.
  EnemyAI* nearest_enemy(float reach) const;
  void play(const char* state);
  /// A footstep every stride while walking or running on the ground.
  void step_sounds(bool walking);
  static constexpr double kWalkStride = 0.45, kSprintStride = 0.3, kFirstStep = 0.15;
  /// Seconds off the ground from which touching down again sounds as a landing.
  static constexpr double kLandingAfter = 0.35;

  iron::Signal<iron::SceneObject&> died_;
  iron::RigidBody* body_ = nullptr;  // dynamic, on this object; without one there is no locomotion
  iron::Collider* shape_ = nullptr;  // the solid collider the ground probe ignores
  float foot_ = 0.0f;                // radius of the ground probe's ball
  iron::Vec3 slide_{0.0f};           // sideways speed off a slope too steep to stand on
  const char* pose_ = "";            // the last locomotion state played
  double next_strike_ = 0.0;         // game time of the next allowed strike
  double next_step_ = 0.0;           // game time of the next footstep; 0 while standing
  double left_ground_at_ = 0.0;
  bool dead_ = false;
  bool grounded_ = true;
  bool sprinting_ = false;
  bool flying_ = false;
};

}  // namespace kit
