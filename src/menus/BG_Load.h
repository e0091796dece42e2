// A cover picture over the first 3 s of a scene.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/sequence.h"

namespace game {

class BG_Load : public iron::Component {
 public:
  /// Set in the scene: the cover.
  iron::ObjRef BG_Loade;

  void on_first_frame() override;
  /// Shows the cover now and hides it 3 s of game time later.
  iron::Sequence cover();

  static void declare(iron::Fields<BG_Load>& f);
};

}  // namespace game
