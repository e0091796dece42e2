// The hero camera of the play scene: the kit's follow camera, aimed at the selected hero's robot
// body before the kit initialises it.
#pragma once

#include <vector>

#include "kits/character/follow_camera.h"

namespace game {

class HeroCamera : public kit::FollowCamera {
 public:
  /// One robot body per selectable hero, in the hero selection order.
  std::vector<iron::ObjRef> transformer;

  static void declare(iron::Fields<HeroCamera>& f);
  void on_first_frame() override;
};

}  // namespace game
