#include "kits/character/enemy_ai.h"

#include <algorithm>
#include <cmath>

#include "kits/character/hero_controller.h"
#include "platform/animation/animator.h"
#include "platform/nav/nav_agent.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace kit {

namespace {
// The agent is sent again only once the hero has moved this far from where it was sent (metres):
// re-planning every step would cost a path search per enemy per step.
constexpr float kRetarget = 1.0f;
constexpr float kLookInterval = 0.25f;  // seconds between searches for a missing hero
// Strikes reach about as high as the enemy stands: a hero flying over or a street below is out of reach.
constexpr float kReachHeight = 3.0f;

/// The live hero earliest in the scene (play has one).
HeroController* live_hero(const iron::Scene& scene) {
  HeroController* first = nullptr;
  for (HeroController& h : scene.live<HeroController>())
    if (!first || h.object().serial() < first->object().serial()) first = &h;
  return first;
}
}  // namespace

void EnemyAI::damage(float amount) {
  health -= amount;
  recovery_countdown = recovery_delay;
}

void EnemyAI::on_physics_step() {
  const float dt = runtime().clock().delta();
  locomotion_step(dt);
  health_recovery_step(dt);
}

void EnemyAI::enter(Mode mode, const char* state) {
  if (mode_ == mode) return;
  mode_ = mode;
  if (auto* anim = object().get_in_children<iron::Animator>(true)) anim->play(state);
}

void EnemyAI::locomotion_step(float dt) {
  if (!looked_for_agent_) {
    looked_for_agent_ = true;
    agent_ = object().get<iron::NavAgent>();
  }
  if (mode_ == Mode::kDead) return;
  if (dead || health <= 0) {
    if (agent_) agent_->stop();
    enter(Mode::kDead, "death");
    return;
  }
  // While the robot is away (car form) the search over the scene runs a few times a second, not every step.
  look_countdown_ -= dt;
  if ((!hero_ || !hero_->is_live()) && look_countdown_ <= 0) {
    look_countdown_ = kLookInterval;
    if (auto* h = live_hero(scene())) hero_ = h->ref<HeroController>();
  }
  HeroController* hero = hero_ && hero_->is_live() && !hero_->dead() ? hero_.get() : nullptr;
  const iron::Vec3 to = hero ? hero->object().position() - object().position() : iron::Vec3(0.0f);
  const float distance = std::hypot(to.x, to.z);
  strike_countdown_ = std::max(0.0f, strike_countdown_ - dt);
  if (!hero || distance > sight_range) {
    if (agent_) agent_->stop();
    enter(Mode::kIdle, "idle");
    return;
  }
  if (distance <= attack_reach && std::abs(to.y) <= kReachHeight) {
    if (agent_) agent_->stop();
    if (distance > 1e-3f) object().set_rotation(glm::angleAxis(std::atan2(to.x, to.z), iron::kUp));
    if (mode_ != Mode::kAttack) strike_countdown_ = std::min(strike_countdown_, attack_interval * 0.5f);
    mode_ = Mode::kAttack;
    if (strike_countdown_ <= 0) {
      strike_countdown_ = attack_interval;
      if (auto* anim = object().get_in_children<iron::Animator>(true)) anim->play("attack");
      hero->damage(attack_damage);
    }
    return;
  }
  const iron::Vec3 target = hero->object().position();
  if (agent_) {
    if (mode_ != Mode::kChase || glm::distance(target, chased_to_) > kRetarget) {
      chased_to_ = target;
      agent_->set_speed(chase_speed);
      agent_->set_destination(target);
    }
    agent_->resume();
  }
  enter(Mode::kChase, "run");
}

void EnemyAI::health_recovery_step(float dt) {
  if (dead) return;  // the dead don't heal
  if (recovery_countdown > 0) {
    recovery_countdown = std::max(0.0f, recovery_countdown - dt);
    return;
  }
  if (health > max_health) {
    health = max_health;
  } else if (health < max_health) {
    const float t = std::clamp(recovery_rate * dt, 0.0f, 1.0f);
    health += (max_health - health) * t;
  }
}

IRON_COMPONENT(EnemyAI);

}  // namespace kit
