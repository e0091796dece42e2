// The scroll list of promoted games: on its first frame after it is enabled, one entry per
// background picture of CallForData's record, named by its index and opening that game's page.
#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/fields.h"

namespace game {

class JsonScrollHandler : public iron::Component {
 public:
  /// Set in the scene: the scroll view's content; entries become its children.
  iron::ObjRef ScrollViewContent;
  /// Set in the scene: one entry, a UI image and a button on the same object.
  iron::Template Button_instantiate;

  void on_first_frame() override;
  /// Click listener of every entry: opens the store link whose index is the selected entry's name.
  void ClickOnScrollView();

  static void declare(iron::Fields<JsonScrollHandler>& f);

 private:
  iron::Sequence BuildList();
};

}  // namespace game
