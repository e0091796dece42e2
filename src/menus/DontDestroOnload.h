// DontDestroOnload ("destroy on load"; not DontDestroyonload, which keeps its object): removes its
// object when the scene already has another object with the same tag, the copy a scene brings
// along when it is entered again while the first copy is kept across loads.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class DontDestroOnload : public iron::Component {
 public:
  /// Counts the active objects with this object's tag, itself included (also those of the same
  /// load that have not woken yet); at 2 or more this object is destroyed (at the end of the
  /// frame, before its first frame).
  void on_created() override;
};

}  // namespace game
