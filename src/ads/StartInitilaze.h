// StartInitilaze ("start initialise"): initialises the second network on its first frame, with a
// completion callback that does nothing.
#pragma once

#include <functional>

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class StartInitilaze : public iron::Component {
 public:
  void on_first_frame() override;
  /// The completion callback, built on first use and shared by every StartInitilaze.
  static const std::function<void()>& initComplete();
};

}  // namespace game
