#include "menus/LevelManager.h"

#include <string>

#include "platform/runtime.h"
#include "platform/settings_store.h"

namespace game {

void LevelManager::LevelCompleted(iron::Runtime& runtime) {
  iron::SettingsStore& store = runtime.store();
  store.set_int("Level" + std::to_string(store.get_int("CurrentLevel", 0)), 1);
}

IRON_COMPONENT(LevelManager);

}  // namespace game
