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
  /// The first one takes its place behind the hero: by then the mission has turned the hero to
  /// its start heading, which a camera set up on its first frame would have missed.
  void on_after_frame() override;

 private:
  bool placed_ = false;
};

}  // namespace game
