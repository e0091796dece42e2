// Dontdestroyonload_sound (both look-alikes at once, for the music): one copy for the whole run, a
// duplicate by tag removes itself when created, the first copy is kept across scene loads from
// its first frame.
#pragma once

#include "menus/DontDestroOnload.h"

namespace game {

class Dontdestroyonload_sound : public DontDestroOnload {
 public:
  /// Reached only by the copy that was not removed.
  void on_first_frame() override;
};

}  // namespace game
