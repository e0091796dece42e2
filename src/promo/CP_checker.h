// Shows a panel on its first frame when a promotion feed has already been fetched in this run.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class CP_checker : public iron::Component {
 public:
  /// Set in the scene: the panel; left as the scene made it while no feed is fetched.
  iron::ObjRef CP;

  void on_first_frame() override;
  static void declare(iron::Fields<CP_checker>& f);
};

}  // namespace game
