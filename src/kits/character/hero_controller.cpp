#include "kits/character/hero_controller.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kits/character/enemy_ai.h"
#include "platform/animation/animator.h"
#include "platform/audio/sound_cue.h"
#include "platform/physics/collider.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace kit {

namespace {
// The ray under the centre starts this far above the feet so it never begins inside the ground.
constexpr float kProbeLift = 0.3f;
// The ground probe is a ball this much narrower than the body's round bottom, so it starts clear of
// whatever the body touches and finds only what lies below.
constexpr float kFootInset = 0.1f;
// The probe's ball of a body without a round bottom (or with a tiny one).
constexpr float kThinnestFoot = 0.05f;
// Ground tilted more than about 45° (the side of an enemy, the far lip of a car roof) is no footing.
constexpr float kLeastFooting = 0.7f;
// How fast a hero resting on such a slope slides off it (m/s).
constexpr float kSlideSpeed = 3.0f;
// Reach is measured flat, but an enemy on a roof above or a street below is out of it.
constexpr float kReachHeight = 3.0f;

iron::Vec3 flat(iron::Vec3 v) { return {v.x, 0.0f, v.z}; }
iron::Quat heading_towards(iron::Vec3 direction) {
  return glm::angleAxis(std::atan2(direction.x, direction.z), iron::kUp);
}
}  // namespace

void HeroController::set_states(bool grounded, bool sprinting, bool flying) {
  grounded_ = grounded;
  sprinting_ = sprinting;
  flying_ = flying;
}

void HeroController::damage(float amount) {
  health -= amount;
  if (amount > 0 && !dead_) iron::play_cue(runtime(), "hurt", object().position());
  check_death();
}

void HeroController::check_death() {
  if (dead_ || health > 0) return;
  dead_ = true;
  sprinting_ = false;
  if (body_) body_->set_velocity({0, body_->velocity().y, 0});
  play("death");
  died_.emit(object());
}

void HeroController::play(const char* state) {
  if (auto* anim = object().get_in_children<iron::Animator>(true)) anim->play(state);
}

void HeroController::on_first_frame() {
  // A kinematic body is moved by whoever animates it; the locomotion needs a simulated one.
  body_ = object().get<iron::RigidBody>();
  if (body_ && body_->kinematic) body_ = nullptr;
  // The locomotion sets the body's speed itself; friction only pinned a hero pressing against a
  // car, an enemy or a wall in mid-air, where it hung instead of falling.
  if (body_) body_->friction = 0.0f;
  for (auto& c : object().components())
    if (auto* col = dynamic_cast<iron::Collider*>(c.get()); col && !col->trigger) shape_ = col;
  foot_ = kThinnestFoot;
  if (shape_) {
    const iron::ScaledShape s = shape_->scaled_shape(object().lossy_scale());
    const float round = s.kind == iron::ShapeKind::kBox ? std::min(s.size.x, s.size.z) : s.size.x;
    foot_ = std::max(round - kFootInset, kThinnestFoot);
  }
}

void HeroController::on_physics_step() {
  check_death();
  if (!body_) return;
  probe_ground();
  move();
}

void HeroController::on_frame() { check_death(); }

void HeroController::probe_ground() {
  const iron::Vec3 feet = object().position();
  iron::PhysicsWorld& physics = runtime().physics();
  const bool under_centre =
      physics.raycast(feet + iron::kUp * kProbeLift, -iron::kUp, kProbeLift + ground_probe, shape_).has_value();
  // Off the centre line the ray finds nothing where the body's round bottom rests on a roof's or a
  // car's edge, and the hero stayed there neither standing nor falling. A ball in that round
  // bottom, dropped to just below the feet, finds it. (It alone would also meet a car shoving the
  // hero, and the ground controls would flicker.)
  const auto rest = under_centre ? std::nullopt
                                 : physics.sphere_cast(feet + iron::kUp * (foot_ + kFootInset), foot_, -iron::kUp,
                                                       kFootInset + ground_probe, shape_);
  const bool footing = under_centre || (rest && rest->normal.y >= kLeastFooting);
  slide_ = rest && !footing ? flat(rest->normal) : iron::Vec3(0.0f);
  if (glm::length(slide_) > 1e-4f) slide_ = glm::normalize(slide_) * kSlideSpeed;
  // Rising from a jump or lift-off: still near the ground, but not standing on it. A hero in flight
  // hovering low isn't standing either: counted as grounded it lost its flight controls, and a
  // flying hero can't jump, so it was stuck.
  const bool was_grounded = grounded_;
  grounded_ = footing && body_->velocity().y <= 0.5f && !flying_;
  const double now = runtime().clock().game_time();
  if (!grounded_ && was_grounded) left_ground_at_ = now;
  // A step off a kerb makes no thud; a fall or a jump does.
  if (grounded_ && !was_grounded && now - left_ground_at_ > kLandingAfter)
    iron::play_cue(runtime(), "land", feet);
}

void HeroController::move() {
  if (!move_stick)
    if (auto* o = scene().find_with_tag("joy1"))
      if (auto* stick = o->get<iron::Joystick>()) move_stick = stick->ref<iron::Joystick>();
  iron::Vec3 v = body_->velocity();
  if (dead_) {
    body_->set_velocity({0, flying_ ? 0 : v.y, 0});
    return;
  }
  iron::Vec3 forward = view ? flat(view->forward()) : iron::kForward;
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : iron::kForward;
  const iron::Vec3 right = glm::cross(iron::kUp, forward);
  const iron::Vec3 stick = move_stick ? forward * move_stick->y() + right * move_stick->x() : iron::Vec3(0.0f);
  const bool moving = glm::length(stick) > 0.05f;
  sprinting_ = moving && !flying_ && sprint_control && sprint_control->held();
  const float speed = flying_ ? fly_speed : sprinting_ ? sprint_speed : walk_speed;
  v.x = stick.x * speed;
  v.z = stick.z * speed;
  if (flying_) {
    const float up = (fly_up_control && fly_up_control->held() ? 1.0f : 0.0f) -
                     (fly_down_control && fly_down_control->held() ? 1.0f : 0.0f);
    v.y = up * climb_speed;
  } else {
    v += slide_;
  }
  body_->set_gravity(!flying_);
  body_->set_velocity(v);
  if (moving) object().set_rotation(heading_towards(stick));
  step_sounds(moving && grounded_ && !flying_);
  const char* pose = flying_ ? "fly" : !moving ? "idle" : sprinting_ ? "run" : "walk";
  // A strike's swing plays out before standing or walking takes over again.
  const bool swinging = runtime().clock().game_time() < next_strike_;
  if (!swinging && std::strcmp(pose, pose_) != 0) {
    pose_ = pose;
    play(pose);
  }
}

void HeroController::Jump() {
  if (!can_act() || !body_ || !grounded_ || flying_) return;
  iron::Vec3 v = body_->velocity();
  v.y = jump_speed;
  body_->set_velocity(v);
  grounded_ = false;
  left_ground_at_ = runtime().clock().game_time();
  iron::play_cue(runtime(), "jump", object().position());
}

void HeroController::Fly() {
  if (!can_act()) return;
  flying_ = !flying_;
  if (body_) {
    body_->set_gravity(!flying_);
    if (flying_) body_->set_velocity(flat(body_->velocity()));
  }
}

EnemyAI* HeroController::nearest_enemy(float reach) const {
  EnemyAI* best = nullptr;
  float best_distance = reach;
  const iron::Vec3 here = object().position();
  for (EnemyAI& enemy : scene().live<EnemyAI>()) {
    if (enemy.dead || enemy.health <= 0) continue;
    const iron::Vec3 to = enemy.object().position() - here;
    const float d = glm::length(flat(to));
    if (d > best_distance || std::abs(to.y) > kReachHeight) continue;
    // The list keeps no order: of enemies equally near, the one latest in the scene wins, always.
    if (best && d == best_distance && enemy.object().serial() < best->object().serial()) continue;
    best_distance = d;
    best = &enemy;
  }
  return best;
}

EnemyAI* HeroController::face_nearest_enemy(float reach) {
  EnemyAI* target = nearest_enemy(reach);
  if (!target) return nullptr;
  const iron::Vec3 to = flat(target->object().position() - object().position());
  if (glm::length(to) > 1e-4f) object().set_rotation(heading_towards(to));
  return target;
}

void HeroController::Attack() {
  const double now = runtime().clock().game_time();
  if (!can_act() || now < next_strike_) return;
  next_strike_ = now + melee_interval;
  play("attack");
  pose_ = "attack";
  iron::play_cue(runtime(), "swing", object().position());
  EnemyAI* target = face_nearest_enemy(melee_reach);
  if (!target) return;
  iron::play_cue(runtime(), "punch", target->object().position() + iron::kUp * 2.0f);
  target->damage(melee_damage);
}

void HeroController::step_sounds(bool walking) {
  if (!walking) {
    next_step_ = 0;
    return;
  }
  const double now = runtime().clock().game_time();
  if (next_step_ == 0) next_step_ = now + kFirstStep;
  if (now < next_step_) return;
  next_step_ = now + (sprinting_ ? kSprintStride : kWalkStride);
  iron::play_cue(runtime(), "footstep", object().position(), sprinting_ ? 1.0f : 0.7f);
}

IRON_COMPONENT(HeroController);

}  // namespace kit
