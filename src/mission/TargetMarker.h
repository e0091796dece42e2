// The HUD's pointer to what to do next: over the current target while it is in view, else at the
// edge of the view's free middle on the target's side, with its distance ("24 m >"). The target is the nearest living enemy
// while the kills are short of the mission's target, then, in key missions, the key until it is
// taken; with neither, or outside play, the marker hides. It never points at more enemies than the
// mission asks for.
#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace game {

class TargetMarker : public iron::Component {
 public:
  /// The part of the reference screen the marker's centre keeps to (left, top, right, bottom),
  /// clear of the HUD's words and controls; a target outside it is pointed at from its edge.
  float area_left = 460.0f, area_top = 210.0f, area_right = 770.0f, area_bottom = 410.0f;
  /// Reference pixels the marker floats above a target in view.
  float lift = 60.0f;
  /// Metres within which a target in view needs no marker: it is the one being fought.
  float close = 6.0f;

  void on_after_frame() override;
  static void declare(iron::Fields<TargetMarker>& f) {
    IRON_FIELDS(f, lift, close)
        .field("areaLeft", &TargetMarker::area_left)
        .field("areaTop", &TargetMarker::area_top)
        .field("areaRight", &TargetMarker::area_right)
        .field("areaBottom", &TargetMarker::area_bottom);
  }

  /// Where the player is to go now, or none.
  std::optional<iron::Vec3> target(iron::Vec3 hero) const;
};

}  // namespace game
