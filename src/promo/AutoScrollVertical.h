// Keeps the selected entry of a vertical list in view: while a direct child of the scroll view's
// content is selected, eases the scroll position towards that entry every frame.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ui/widgets.h"

namespace game {

class AutoScrollVertical : public iron::Component {
 public:
  /// The scroll view on this object and its content, taken when the object is created.
  iron::Ref<iron::ScrollView> sr;
  iron::ObjRef contentRect;

  void on_created() override;
  void on_frame() override;

  /// Easing per frame: this times the physics step length, not the frame time.
  static constexpr float kEasing = 10.0f;
};

}  // namespace game
