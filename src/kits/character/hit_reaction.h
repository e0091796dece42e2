// Character kit: what a hit on an enemy looks like. Watches the enemy's health: a drop flashes the
// robot white and throws sparks where it stands; a heavy one (a slam, a thrown car, a tank shell)
// also shoves it back from the hero and shakes the view. A health bar floats over the living
// robot; on death it bursts, blackens and its wreck sinks into the street before it is removed.
// Everything moves only the enemy's "Look" and "HealthBar" children: colliders and play stay put.
#pragma once

#include <optional>
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace iron {
class Camera;
class Shape;
}

namespace kit {

class EnemyAI;

class HitReaction : public iron::Component, private iron::ObjectWatcher {
 public:
  ~HitReaction() override;
  /// Health taken by one hit from which on it counts as heavy.
  float heavy_hit = 35.0f;
  /// Seconds after death before the wreck starts to sink, and how deep it goes.
  float sink_after = 2.0f;
  float sink_depth = 4.0f;

  static void declare(iron::Fields<HitReaction>& f) {
    f.field("heavyHit", &HitReaction::heavy_hit)
        .field("sinkAfter", &HitReaction::sink_after)
        .field("sinkDepth", &HitReaction::sink_depth);
  }
  void on_first_frame() override;
  void on_after_frame() override;

  static constexpr double kFlashSeconds = 0.12;
  static constexpr double kShoveSeconds = 0.5;
  static constexpr float kShoveMetres = 1.6f;

 private:
  struct Paint {
    iron::Shape* shape;
    iron::Vec3 colour;
    float glow;
  };
  void react_to_hit(float amount, double now);
  void react_to_death(double now);
  void repaint(double now);
  void place_look(double now);
  void place_bar();
  /// Middle of the robot, in the world.
  iron::Vec3 centre() const;

  iron::Ref<EnemyAI> enemy_;
  iron::ObjRef look_, bar_, bar_fill_;
  std::vector<Paint> paint_;  // the look's shapes and their own colours
  float last_health_ = 0.0f;
  float shown_full_ = -1.0f;  // the health fraction the bar shows; none yet
  double flash_until_ = -1.0;
  bool flashing_ = false;
  iron::Vec3 shove_{0.0f};    // world direction and length of the last heavy hit's shove
  double shoved_at_ = -1.0;
  double died_at_ = -1.0;
  iron::Ref<iron::Camera> camera_;  // the view the bar turns to
  double camera_checked_ = -1.0;
  static constexpr double kCameraCheckSeconds = 0.5;
  // The bar is turned again only when the eye or the enemy moved since it last turned.
  void object_changed(iron::SceneObject&) override { moved_ = true; }
  bool watching_ = false;
  bool moved_ = true;
  std::optional<iron::Vec3> turned_to_;  // where the eye was then
};

}  // namespace kit
