/*
 * Changes progress in the store and then loads the level screen, whose first-frame pass reads the
 * new flags.
 */
#include "menus/LevelManagerFunctions.h"

#include <string>

#include "platform/runtime.h"
#include "platform/settings_store.h"

namespace game {

void LevelManagerFunctions::declare(iron::Fields<LevelManagerFunctions>& f) {
  IRON_OPS(f, ResetLevel, NextLevelOpen);
}

void LevelManagerFunctions::ResetLevel() {
  // Empties the whole store, so values such as "Score" and "rated" go along with the level flags.
  runtime().store().delete_all();
  runtime().load_scene("LevelManager");
}

void LevelManagerFunctions::NextLevelOpen() {
  iron::SettingsStore& store = runtime().store();
  const int next = store.get_int("CurrentLevel", 0) + 1;
  store.set_int("CurrentLevel", next);
  store.set_int("Level" + std::to_string(next), 1);
  runtime().load_scene("LevelManager");
}

IRON_COMPONENT(LevelManagerFunctions);

}  // namespace game
