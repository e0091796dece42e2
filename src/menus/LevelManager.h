// The level select screen: one icon per mission, unlocked from the completion flags in the store,
// the next mission highlighted; choosing an unlocked icon starts that mission.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"

namespace iron {
class Runtime;
}

namespace game {

/// Each icon has a child "Lock", its lock overlay (active = locked), and an animation controller,
/// disabled in the scene, that plays on the next mission's icon. An icon without them is skipped
/// where they are needed.
class LevelManager : public iron::Component {
 public:
  /// Number of missions; set to the number of icons on the first frame.
  int TotalNumberOfLevels = 0;
  /// Scene loaded when an unlocked icon is chosen; set in the scene.
  std::string SceneToNavigate;
  /// The icons in mission order; icon 0 is mission 1.
  std::vector<iron::ObjRef> MadIcons;
  /// Working value of the unlock pass.
  int NextLevel = 0;

  /// Counts the icons, then runs the unlock pass.
  void on_first_frame() override;
  /// Unlocks every completed mission ("Level<n>" = 1) and the one after the highest completed,
  /// whose icon also starts animating.
  void LevelChecker();
  /// Icon of mission `i` (1-based): stores "CurrentLevel" = i and loads `SceneToNavigate`, unless
  /// that icon is locked or `i` is outside 1 … TotalNumberOfLevels.
  void MadClick(int i);
  /// Video ad, every mission flag of the screen set to 0, the screen loaded again.
  void Reset();
  /// Interstitial, banner flag cleared, back to hero selection.
  void Back();

  /// Records the mission named by "CurrentLevel" (0 when absent) as completed: "Level<n>" = 1.
  /// Class-wide: it needs no level select screen, only the runtime whose store it writes, since
  /// the engine has no global store to reach.
  static void LevelCompleted(iron::Runtime& runtime);

  static void declare(iron::Fields<LevelManager>& f);
};

}  // namespace game
