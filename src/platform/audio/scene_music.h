// Which loop a music source plays in which scene: the music object is kept across scene loads, so
// the menus' calm loop would otherwise carry on into play. On entering a scene named in `scenes`
// the source takes the clip at the same place in `clips`; in any other scene its own clip.
// Starting and stopping stay with whoever plays it.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"

namespace iron {

class SceneMusic : public Component {
 public:
  std::vector<std::string> scenes;
  std::vector<std::string> clips;
  static void declare(Fields<SceneMusic>& f) { IRON_FIELDS(f, scenes, clips); }
  void on_frame() override;

 private:
  std::string seen_scene_;
  std::string own_clip_;
  bool own_taken_ = false;
};

}  // namespace iron
