// Breathes its object's scale in and out: glowing shots, bonuses, the victory sparkles. Only
// looks; the object's colliders keep their own size fields, so play is unchanged.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace iron {

class Pulse : public Component {
 public:
  float amount = 0.2f;  ///< largest change of the scale, as a fraction of the scale it started at
  float rate = 2.0f;    ///< pulses per second
  static void declare(Fields<Pulse>& f);
  void on_frame() override;

 private:
  bool rest_taken_ = false;
  Vec3 rest_scale_{1.0f};
  double age_ = 0.0;  ///< game seconds since the first frame
};

}  // namespace iron
