// Game time: the frame time scaled by the global time scale, and the fixed physics step.
#pragma once

#include <cstdint>

namespace iron {

class FrameClock {
 public:
  /// Length of one physics step in seconds of scaled time.
  static constexpr float kPhysicsStep = 0.02f;
  /// The time scale of a paused game: close enough to still for play, while what runs on real
  /// time (menus, clicks) keeps a clock that never divides by zero.
  static constexpr float kPausedScale = 0.00001f;

  /// Scaled seconds since the last frame; inside physics-step hooks, the physics step length.
  float delta() const { return delta_; }
  /// Real seconds since the last frame, whatever the time scale (0 before the first frame).
  float real_delta() const { return real_delta_; }
  /// The real seconds the last frame was run with, exactly as given (what a recording keeps).
  double frame_seconds() const { return frame_seconds_; }
  /// Scaled seconds since the runtime started.
  double game_time() const { return game_time_; }
  /// Multiplier from real to game time; 1 is normal speed. Negative values count as 0.
  float time_scale() const { return time_scale_; }
  void set_time_scale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }
  /// Whether the game stands still whatever the time scale, as a phone suspends a game under a
  /// full-screen advertisement: a frame then pumps the services and nothing else.
  bool suspended() const { return suspended_; }
  void set_suspended(bool on) { suspended_ = on; }
  /// How far the clock has run on past the last physics step, in steps (0 … 1): how far to draw
  /// stepped motion between that step's start and end (SceneObject::drawn_pose).
  float step_fraction() const {
    const double f = physics_accumulator_ / kPhysicsStep;
    return f <= 0 ? 0.0f : f >= 1 ? 1.0f : static_cast<float>(f);
  }
  /// Frames begun since the runtime started; the first frame is 1.
  std::uint64_t frame() const { return frame_; }

 private:
  friend class Runtime;
  float delta_ = 0.0f;
  float real_delta_ = 0.0f;
  double frame_seconds_ = 0.0;
  double game_time_ = 0.0;
  double physics_accumulator_ = 0.0;
  float time_scale_ = 1.0f;
  bool suspended_ = false;
  std::uint64_t frame_ = 0;
};

}  // namespace iron
