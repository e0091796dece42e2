/*
 * Gathers frame times into windows and turns each window's 95th percentile into at most one move
 * along a ladder of levels. add_frame fills the window and passes the percentile to judge, which
 * moves step_; quality then lays that level's scale and shadows over the ceiling's other settings.
 */
#include "platform/render/auto_quality.h"

#include <algorithm>
#include <cmath>

namespace iron {

double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  const auto rank = std::size_t(std::clamp(std::ceil(fraction * double(values.size())), 1.0, double(values.size())));
  std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(rank - 1), values.end());
  return values[rank - 1];
}

AutoQuality::AutoQuality(double budget_ms, const GraphicsQuality& ceiling) : budget_ms_(budget_ms), ceiling_(ceiling) {
  for (float s = ceiling.render_scale; s > GraphicsQuality::kMinScale; s -= 0.125f) levels_.push_back({s, ceiling.shadows});
  levels_.push_back({GraphicsQuality::kMinScale, ceiling.shadows});
  for (ShadowTier t : {ShadowTier::kMoving, ShadowTier::kOff})
    if (t < ceiling.shadows) levels_.push_back({GraphicsQuality::kMinScale, t});
  held_.assign(levels_.size(), 0);
  hold_back_.assign(levels_.size(), kFirstHoldBack);
  window_.reserve(kWindowFrames);
}

GraphicsQuality AutoQuality::quality() const {
  GraphicsQuality q = ceiling_;
  q.render_scale = levels_[std::size_t(step_)].scale;
  q.shadows = levels_[std::size_t(step_)].shadows;
  return q;
}

bool AutoQuality::add_frame(double ms) {
  window_.push_back(ms);
  if (int(window_.size()) < kWindowFrames) return false;
  const int before = step_;
  // Of 60 frames this takes the 57th smallest, so three slow ones alone can't lower the quality.
  judge(percentile(window_, 0.95));
  window_.clear();
  return step_ != before;
}

void AutoQuality::judge(double p95) {
  for (int& h : held_) h = std::max(h - 1, 0);
  const bool just_raised = raised_from_ >= 0;
  raised_from_ = -1;
  if (p95 > budget_ms_ * kOverBudget) {
    calm_ = 0;
    // The step up just taken did not hold: it waits longer each time before it is tried again.
    if (just_raised) {
      // step_ is still the level that failed: after a climb from 3 to 2, held_[2] becomes 10, its
      // next hold-back 20, and step_ returns to 3.
      held_[std::size_t(step_)] = hold_back_[std::size_t(step_)];
      hold_back_[std::size_t(step_)] *= 2;
    }
    if (step_ + 1 < steps()) ++step_;
    return;
  }
  if (p95 >= budget_ms_ * kRoomToGrow) {
    calm_ = 0;
    return;
  }
  // calm_ keeps counting during a hold, so lasting room allows the climb as soon as the hold
  // reaches zero.
  if (++calm_ < kCalmWindows || step_ == 0 || held_[std::size_t(step_ - 1)] > 0) return;
  raised_from_ = step_;
  --step_;
  calm_ = 0;
}

}  // namespace iron
