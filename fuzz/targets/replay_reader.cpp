#include <sstream>

#include "app/recorder.h"
#include "app/script_console.h"
#include "support/test_game.h"
#include "targets/check.h"
#include "targets/targets.h"

namespace fuzz {

namespace {

const char* kScene = R"({"objects": [
  {"name": "Go", "components": [{"type": "UiRect", "width": 100, "height": 100}, {"type": "Image"}, {"type": "Button"}]},
  {"name": "Bar", "components": [{"type": "UiRect", "anchor": "bottom", "width": 300, "height": 20}, {"type": "Slider"}]},
  {"name": "joy1", "components": [{"type": "UiRect", "anchor": "bottom_left", "width": 200, "height": 200},
                                  {"type": "Image"}, {"type": "Joystick"}]}
]})";

}  // namespace

void replay_reader(std::string_view bytes) {
  app::Recording recording;
  try {
    recording = app::read_recording(bytes, kFuzzBuild);
  } catch (const app::RecordingError&) {
    return;
  }
  // What the file's start names plays no part: it is played in a small scene, whose replay network
  // answers only from the file.
  testing_support::TestGame game(testing_support::SceneTexts{{"Replay", kScene}});
  std::ostringstream out, err;
  app::ScriptConsole console(game.runtime(), out, 1e-4);
  app::Replayer replayer(game.runtime(), console, recording, out);
  game.runtime().load_scene_now("Replay");
  const int code = replayer.play(err);
  FUZZ_CHECK(code == 0 || code == 1);
  FUZZ_CHECK(code == 0 || err.str().rfind("replay: frame ", 0) == 0);
}

}  // namespace fuzz
