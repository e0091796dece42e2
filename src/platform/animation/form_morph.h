// Folds a character's posed parts into the shape of its other form and back: while it runs, each
// PosedPart below slides, turns and stretches from its animated pose towards its fold (see
// PosedPart). Only looks; headless runs fold exactly like the window does.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace iron {

class FormMorph final : public Component {
 public:
  /// Starts folding into the other form (`into_other` true) or unfolding out of it, over
  /// `seconds` of game time from now. A fold begun mid-way starts from where the last one was.
  void fold(bool into_other, double seconds);
  /// How far folded, 0 (own form) … 1 (the other form's shape), at the current game time.
  float amount() const;

  static void declare(Fields<FormMorph>&) {}

 private:
  float amount_at(double now) const;
  bool into_other_ = false;
  float from_ = 0.0f;  // the amount when the current fold began
  double started_ = 0.0;
  double seconds_ = 0.0;
};

}  // namespace iron
