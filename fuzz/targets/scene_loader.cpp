#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "targets/offline_game.h"
#include "targets/targets.h"

namespace fuzz {

void scene_loader(std::string_view bytes) {
  auto game = offline_game("Empty2", R"({"objects": []})");
  try {
    iron::load_scene_text(game->scene(), std::string(bytes), "fuzz.json");
    game->frames(2);  // the loaded components wake and run
  } catch (const iron::SceneError&) {
    // A scene error is the answer to a bad file.
  }
}

}  // namespace fuzz
