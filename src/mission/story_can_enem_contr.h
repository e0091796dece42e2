// The story panel's continue button: closes the panel and lets the story's enemy wave come.
#pragma once

#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class story_can_enem_contr : public iron::Component {
 public:
  /// The story panel to close; set in the scene.
  iron::ObjRef story_canvas;
  /// The player pressed continue: the story's wave may come. Kept across scene loads; cleared only
  /// when a story_can_enem_contr starts.
  static inline iron::ClassWide<bool> active_enemies{false};
  /// The player pressed continue: the rest of the story types silently. Same lifetime.
  static inline iron::ClassWide<bool> continuehogya{false};

  /// Clears both flags.
  void on_first_frame() override;
  void story_continue();

  static void declare(iron::Fields<story_can_enem_contr>& f);
};

}  // namespace game
