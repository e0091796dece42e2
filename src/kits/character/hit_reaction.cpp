#include "kits/character/hit_reaction.h"

#include <algorithm>
#include <cmath>

#include "kits/character/enemy_ai.h"
#include "platform/animation/spark_burst.h"
#include "platform/audio/sound_cue.h"
#include "platform/render/camera.h"
#include "platform/render/shape.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace kit {

namespace {
constexpr iron::Vec3 kHitSparks{1.0f, 0.75f, 0.25f};
constexpr iron::Vec3 kDeathFire{1.0f, 0.45f, 0.12f};
constexpr float kWreckDarkness = 0.35f;
// How far (metres) the bar reaches from its enemy's feet: it floats above the head and is wide.
constexpr float kBarReach = 5.0f;
// The widest screen the view may be shown on (width / height), for the view's widest angle.
constexpr float kWidestAspect = 2.4f;

/// Whether a bar over an enemy standing at `feet` may show in the view of `camera`, whose eye is at
/// `eye_at`: within the cone around the view's widest angle (its corners on the widest screen),
/// the bar's reach allowed for.
bool in_view(const iron::Camera& camera, iron::Vec3 eye_at, iron::Vec3 feet) {
  const iron::Vec3 forward = camera.object().forward();
  const iron::Vec3 to = feet - eye_at;
  const float along = glm::dot(to, forward);
  if (along < -kBarReach) return false;
  const float tan_widest = std::tan(glm::radians(camera.fov) / 2) * std::sqrt(1 + kWidestAspect * kWidestAspect);
  return glm::length(to - along * forward) <= std::max(along, 0.0f) * tan_widest + kBarReach;
}
}  // namespace

HitReaction::~HitReaction() {
  if (watching_) object().unwatch(*this);
}

void HitReaction::on_first_frame() {
  object().watch(*this);
  watching_ = true;
  if (auto* e = object().get_in_parents<EnemyAI>()) {
    enemy_ = e->ref<EnemyAI>();
    last_health_ = e->health;
  }
  for (iron::SceneObject* child : object().children()) {
    if (child->name() == "Look") look_ = child->ref();
    if (child->name() == "HealthBar") {
      bar_ = child->ref();
      for (iron::SceneObject* part : child->children())
        if (part->name() == "Look_bar_fill") bar_fill_ = part->ref();
    }
  }
  if (!look_) return;
  // Every shape of the look, however deep: the parts are grouped by limb.
  std::vector<iron::SceneObject*> open{look_.get()};
  while (!open.empty()) {
    iron::SceneObject* o = open.back();
    open.pop_back();
    if (auto* s = o->get<iron::Shape>()) paint_.push_back({s, s->colour, s->glow});
    open.insert(open.end(), o->children().begin(), o->children().end());
  }
}

void HitReaction::on_after_frame() {
  if (!enemy_) return;
  const double now = runtime().clock().game_time();
  const float taken = last_health_ - enemy_->health;
  last_health_ = enemy_->health;
  if (died_at_ < 0) {
    if (taken > 0.5f) react_to_hit(taken, now);
    if (enemy_->dead || enemy_->health <= 0) react_to_death(now);
  }
  repaint(now);
  place_look(now);
  place_bar();
}

iron::Vec3 HitReaction::centre() const { return object().position() + iron::kUp * 2.0f; }

void HitReaction::react_to_hit(float amount, double now) {
  flash_until_ = now + kFlashSeconds;
  iron::play_cue(runtime(), "enemy_hit", centre());
  const bool heavy = amount >= heavy_hit;
  iron::spawn_burst(scene(), centre(), {kHitSparks, heavy ? 22 : 12, heavy ? 11.0f : 7.0f, heavy ? 2.2f : 1.0f, 0.5f});
  if (!heavy) return;
  // Away from the hero that struck, flat along the street.
  iron::Vec3 away = object().forward() * -1.0f;
  if (auto* hero = scene().find_with_tag("Player")) away = object().position() - hero->position();
  away.y = 0;
  shove_ = glm::length(away) > 1e-3f ? glm::normalize(away) * kShoveMetres : iron::Vec3(0.0f);
  shoved_at_ = now;
  iron::shake_view(scene(), 0.35f);
}

void HitReaction::react_to_death(double now) {
  died_at_ = now;
  iron::play_cue(runtime(), "enemy_death", centre());
  iron::spawn_burst(scene(), centre(), {kDeathFire, 28, 12.0f, 3.5f, 0.9f});
  iron::shake_view(scene(), 0.2f);
  if (bar_) bar_->set_active(false);
}

void HitReaction::repaint(double now) {
  const bool flash = now < flash_until_;
  const bool wreck = died_at_ >= 0;
  if (flash == flashing_ && !wreck) return;
  flashing_ = flash;
  for (auto& p : paint_) {
    if (flash) {
      p.shape->colour = glm::mix(p.colour, iron::Vec3(1.0f), 0.75f);
      p.shape->glow = 0.85f;
    } else {
      p.shape->colour = wreck ? p.colour * kWreckDarkness : p.colour;
      p.shape->glow = wreck ? 0.0f : p.glow;
    }
  }
}

void HitReaction::place_look(double now) {
  if (!look_) return;
  iron::Vec3 offset{0.0f};
  if (shoved_at_ >= 0 && now - shoved_at_ < kShoveSeconds) {
    // Out fast, back slowly: the shove reads as a blow, not a slide.
    const float t = float((now - shoved_at_) / kShoveSeconds);
    const float out = t < 0.2f ? t / 0.2f : 1.0f - (t - 0.2f) / 0.8f;
    offset = glm::inverse(object().rotation()) * shove_ * out;
  }
  if (died_at_ >= 0) {
    const float sinking = std::clamp(float(now - died_at_ - sink_after) / 2.5f, 0.0f, 1.0f);
    offset.y -= sink_depth * sinking;
  }
  // Most frames leave it where it is: moving it would tell every part of the look it moved.
  if (look_->local_position() != offset) look_->set_local_position(offset);
}

void HitReaction::place_bar() {
  if (!bar_ || died_at_ >= 0) return;
  const float full = enemy_->max_health > 0 ? std::clamp(enemy_->health / enemy_->max_health, 0.0f, 1.0f) : 0.0f;
  if (bar_fill_ && full != shown_full_) {
    // Drains from the right: the fill keeps its left end.
    shown_full_ = full;
    bar_fill_->set_local_scale({std::max(full, 1e-3f), 1.0f, 1.0f});
    bar_fill_->set_local_position({-0.75f * (1.0f - full), 0.0f, -0.03f});
  }
  // Turned to the player's eye, upright. The camera is looked up now and then: finding it walks
  // the scene, and a bar a moment late in turning shows nothing.
  const double now = runtime().clock().game_time();
  if (!camera_ || !camera_->is_live() || now >= camera_checked_ + kCameraCheckSeconds) {
    camera_checked_ = now;
    if (auto* c = iron::active_camera(scene())) camera_ = const_cast<iron::Camera*>(c)->ref<iron::Camera>();
  }
  const iron::Camera* camera = camera_.get();
  if (!camera) return;
  // A bar is turned again only when the eye or its enemy moved, and not while it is out of view:
  // it turns the moment the view comes round to it.
  const iron::Vec3 eye = camera->object().position();
  if ((!moved_ && eye == turned_to_) || !in_view(*camera, eye, object().position())) return;
  moved_ = false;
  turned_to_ = eye;
  iron::Vec3 to_eye = eye - bar_->position();
  to_eye.y = 0;
  if (glm::length(to_eye) > 1e-3f) bar_->set_rotation(glm::angleAxis(std::atan2(-to_eye.x, -to_eye.z), iron::kUp));
}

IRON_COMPONENT(HitReaction);

}  // namespace kit
