// The plain loading screen: goes straight on to the play scene.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class loadingScript : public iron::Component {
 public:
  /// Loads "MainScene" (at the start of the next frame).
  void on_first_frame() override;
};

}  // namespace game
