// story_can_enem_contr ("story: continue, enemies come"; not Story, the popup itself): the story
// panel's continue button, which closes the panel and lets the story's enemy wave come.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/runtime.h"

namespace game {

class story_can_enem_contr : public iron::Component {
 public:
  /// The story panel to close; set in the scene.
  iron::ObjRef story_canvas;
  /// The class-wide flags: one pair per run, owned by the runtime and kept across scene loads;
  /// cleared only when a story_can_enem_contr starts.
  struct Wide {
    /// The player pressed continue: the story's wave may come.
    bool active_enemies = false;
    /// The player pressed continue: the rest of the story types silently.
    bool continuehogya = false;
  };
  static Wide& wide(iron::Runtime& runtime) { return runtime.run_wide<Wide>(); }

  /// Clears both flags.
  void on_first_frame() override;
  void story_continue();

  static void declare(iron::Fields<story_can_enem_contr>& f);
};

}  // namespace game
