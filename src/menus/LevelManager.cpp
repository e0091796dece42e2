/*
 * Keeps progress as one store flag per mission and derives the locks from those flags each time
 * the screen loads. A click goes by the lock overlay, not the flag, so the unlock pass has to run
 * first. The click leaves "CurrentLevel" in the store, and LevelCompleted later turns it into the
 * flag that the next pass reads.
 */
#include "menus/LevelManager.h"

#include <string>

#include "ads/BannerAd.h"
#include "ads/ad_requests.h"
#include "platform/animation/animator.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"

namespace game {

namespace {
iron::SceneObject* lock_of(const iron::ObjRef& icon) { return icon ? icon->child("Lock") : nullptr; }

std::string level_key(int n) { return "Level" + std::to_string(n); }
}  // namespace

void LevelManager::declare(iron::Fields<LevelManager>& f) {
  IRON_FIELDS(f, TotalNumberOfLevels, SceneToNavigate, MadIcons);
  IRON_OPS(f, MadClick, Reset, Back);
}

void LevelManager::on_first_frame() {
  TotalNumberOfLevels = static_cast<int>(MadIcons.size());
  LevelChecker();
}

void LevelManager::LevelChecker() {
  iron::SettingsStore& store = runtime().store();
  for (int n = 1; n <= TotalNumberOfLevels; ++n) {
    if (store.get_int(level_key(n), 0) != 1) continue;
    const iron::ObjRef& icon = MadIcons[static_cast<std::size_t>(n - 1)];
    if (iron::SceneObject* lock = lock_of(icon)) lock->set_active(false);
    // A won mission says so, apart from the open one that pulses.
    if (iron::SceneObject* tick = icon ? icon->child("Tick") : nullptr) tick->set_active(true);
    // Ends as the highest completed mission, not a count: with flags 1 and 3 set it is 3, and
    // mission 2 stays locked.
    NextLevel = n;
  }
  // Once the last mission is completed, or with no icons at all, there is no next icon; returning
  // here keeps the index below in range.
  if (NextLevel >= TotalNumberOfLevels) return;
  // The 1-based number of the highest completed mission is also the 0-based index of the one after
  // it: 3 gives icon 3, which is mission 4.
  const iron::ObjRef& next = MadIcons[static_cast<std::size_t>(NextLevel)];
  if (next) {
    if (auto* animation = next->get<iron::Animator>()) animation->set_enabled(true);
    // What Return (and the pad's A) chooses on this screen: the mission to play next.
    next->set_tag("NextMission");
  }
  if (iron::SceneObject* lock = lock_of(next)) lock->set_active(false);
  ++NextLevel;
}

void LevelManager::MadClick(int i) {
  if (i < 1 || i > TotalNumberOfLevels) return;
  const iron::SceneObject* lock = lock_of(MadIcons[static_cast<std::size_t>(i - 1)]);
  // An icon without a lock overlay counts as open.
  if (lock && lock->active_self()) return;
  runtime().store().set_int("CurrentLevel", i);
  runtime().load_scene(SceneToNavigate);
}

void LevelManager::Reset() {
  ads::show_video(scene());
  // Clears only the flags, so coins and heroes stay. The scene must load again because the unlock
  // pass takes locks away but never puts one back.
  for (int i = 1; i <= TotalNumberOfLevels; ++i) runtime().store().set_int(level_key(i), 0);
  runtime().load_scene("LevelManager");
}

void LevelManager::Back() {
  ads::show_interstitial(scene());
  BannerAd::wide(runtime()).showBanner = false;
  runtime().load_scene("InappScene");
}

// With "CurrentLevel" absent this writes "Level0", which the unlock pass never reads because it
// starts at 1.
void LevelManager::LevelCompleted(iron::Runtime& runtime) {
  iron::SettingsStore& store = runtime.store();
  store.set_int(level_key(store.get_int("CurrentLevel", 0)), 1);
}

IRON_COMPONENT(LevelManager);

}  // namespace game
