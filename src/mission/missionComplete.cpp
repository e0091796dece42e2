/*
 * Records the win, then leaves for the first scene at normal speed.
 */
#include "mission/missionComplete.h"

#include "menus/LevelManager.h"
#include "platform/runtime.h"

namespace game {

void missionComplete::declare(iron::Fields<missionComplete>& f) {
  IRON_OPS(f, LevelComplete);
}

void missionComplete::LevelComplete() {
  LevelManager::LevelCompleted(runtime());
  // The clock belongs to the runtime, so a paused time scale would otherwise carry over into the
  // next scene.
  runtime().clock().set_time_scale(1.0f);
  runtime().load_scene(std::size_t{0});
}

IRON_COMPONENT(missionComplete);

}  // namespace game
