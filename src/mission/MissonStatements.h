// MissonStatements ("mission statements"; not Story, the popup during play): the mission briefing,
// the current mission's text typed out letter by letter with a click per letter as soon as its
// object starts.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/sound_source.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/sequence.h"
#include "platform/ui/widgets.h"

namespace game {

class MissonStatements : public iron::Component {
 public:
  /// The mission number, read from "CurrentLevel" (1 when absent) at start.
  int currentLevel = 1;
  /// Briefing of each mission, mission n at n − 1; set in the scene. A mission without one types
  /// nothing.
  std::vector<std::string> missionStatements;
  /// Seconds of game time between two letters.
  float letterPause = 0.1f;
  /// The first text on this object or its children, found at start; the briefing is appended.
  iron::Ref<iron::Text> textcomp;
  /// The per-letter click; set in the scene.
  iron::Ref<iron::SoundSource> tik;

  void on_first_frame() override;
  iron::Sequence TypeText();

  static void declare(iron::Fields<MissonStatements>& f);
};

}  // namespace game
