// DontDestroyonload ("don't destroy on load"; not DontDestroOnload, which removes duplicates):
// keeps its object (and its children) across scene loads.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class DontDestroyonload : public iron::Component {
 public:
  void on_first_frame() override;
};

}  // namespace game
