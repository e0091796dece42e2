// The story popup: when the kill count reaches the scene's number, play stops (mission timer and
// on-screen controls only; the world goes on), the story is typed out on its panel, and the
// continue button resumes play and brings in a new wave of enemies. Each step happens once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/sound_source.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/sequence.h"
#include "platform/ui/widgets.h"

namespace game {

class Story : public iron::Component {
 public:
  // Set in the scene.
  iron::ObjRef story_canvas;
  iron::ObjRef mobile_control;
  /// Set in the scene: the pause button, hidden while the story shows.
  iron::ObjRef pause_button;
  iron::Ref<iron::Text> story_statement_text;
  iron::Ref<iron::SoundSource> tik;
  /// The story text.
  std::string missionStatements;
  /// Value of the kill counter at which the story starts; an exact match, so a count that jumps
  /// past it in one step never starts the story.
  std::int32_t story_start_on_enemies = 0;
  /// The enemy wave shown on continue.
  iron::ObjRef new_enemies_on;
  /// Continue not handled yet.
  bool conditiion_checker = true;
  /// The story has started.
  bool check = false;
  /// Seconds of game time between two letters.
  float letterPause = 0.1f;

  void on_first_frame() override;
  /// Starts the story on the kill number; brings the wave and resumes play once continue is pressed.
  void on_frame() override;

  /// Shows the panel 2 s of game time after the story starts, then types.
  iron::Sequence story_things();
  /// Clicks per letter until continue is pressed.
  iron::Sequence TypeText();

  static void declare(iron::Fields<Story>& f);

 private:
  void pause_play();
  void resume_play();
};

}  // namespace game
