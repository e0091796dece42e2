#include <sstream>

#include "app/script_console.h"
#include "platform/scene_loader.h"
#include "targets/check.h"
#include "targets/offline_game.h"
#include "targets/targets.h"

namespace fuzz {

namespace {

const char* kScene = R"({"objects": [
  {"name": "Label", "components": [{"type": "UiRect", "width": 200, "height": 40}, {"type": "Text", "text": "hi"}]},
  {"name": "Go", "components": [{"type": "UiRect", "width": 100, "height": 100}, {"type": "Image"}, {"type": "Button"}]},
  {"name": "Bar", "components": [{"type": "UiRect", "width": 300, "height": 20}, {"type": "Slider"}]}
]})";

}  // namespace

void console_lines(std::string_view bytes) {
  auto game = offline_game("Console", kScene);
  std::ostringstream out;
  // Frames of hours of game time keep even a day's "run" to a few frames.
  app::ScriptConsole console(game->runtime(), out, 1e-4);
  std::istringstream lines{std::string(bytes)};
  for (std::string line; !console.finished() && std::getline(lines, line);) {
    try {
      console.execute(line);
    } catch (const app::CommandError&) {
    } catch (const iron::SceneError&) {
    }
  }
  // Whatever the lines held, the output is lines of printable text.
  for (const char c : out.str()) FUZZ_CHECK(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f));
}

}  // namespace fuzz
