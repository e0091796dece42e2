// The Auto preset's controller: it watches the frame times and lowers the render scale, then the
// shadows, while frames miss the display's budget, and raises them again once there is room,
// holding back from a step that failed before so that it settles instead of pumping. Pure
// arithmetic on the times it is fed; the window's runner feeds it and applies what it picks.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/render/graphics_quality.h"

namespace iron {

class AutoQuality {
 public:
  /// Judges frames against `budget_ms` (1000 / the display's refresh), never spending more than
  /// `ceiling` (the Auto preset's parts).
  AutoQuality(double budget_ms, const GraphicsQuality& ceiling);

  /// Takes the time of one frame, `ms` of work (updating and drawing, without waiting for the
  /// display). True when the quality to draw with changed.
  bool add_frame(double ms);
  /// What to draw with now.
  GraphicsQuality quality() const;
  /// 0 is the ceiling; each step lowers the scale by an eighth down to 0.5, then the shadows.
  int step() const { return step_; }
  int steps() const { return int(levels_.size()); }

  /// Frames judged together; a judgement is their 95th percentile.
  static constexpr int kWindowFrames = 60;
  /// A window whose p95 is over the budget steps down.
  static constexpr double kOverBudget = 1.0;
  /// Up only while the p95 leaves this much of the budget spare: the next step up costs at most
  /// about a quarter more.
  static constexpr double kRoomToGrow = 0.72;
  /// Windows in a row with room before stepping up.
  static constexpr int kCalmWindows = 3;
  /// Windows a step up that failed is held back, doubling with each failure of the same step.
  static constexpr int kFirstHoldBack = 10;

 private:
  struct Level {
    float scale;
    ShadowTier shadows;
  };
  void judge(double p95);

  double budget_ms_;
  GraphicsQuality ceiling_;
  std::vector<Level> levels_;
  std::vector<double> window_;
  int step_ = 0;
  int calm_ = 0;
  /// After stepping up: the step it came from, so a miss right away counts against the step up.
  int raised_from_ = -1;
  /// Per step: windows left before it may be stepped up to again, and the next hold-back.
  std::vector<int> held_, hold_back_;
};

/// The `fraction` (0 … 1) percentile of `values` (nearest rank), 0 when empty.
double percentile(std::vector<double> values, double fraction);

}  // namespace iron
