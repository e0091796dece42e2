/*
 * Rebuilds the whole line on each pass from the shared kill tally, target, win flag and key flag,
 * keeping nothing between frames.
 */
#include "mission/ObjectiveLine.h"

#include <string>

#include "combat/EnemyCharacter.h"
#include "mission/level_setting.h"
#include "mission/vGameController.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "platform/ui/widgets.h"

namespace game {

void ObjectiveLine::on_after_frame() {
  auto* text = object().get<iron::Text>();
  if (!text) return;
  // A win resets the tally; the line keeps showing the target reached rather than 0.
  const int target = level_setting::enemies_count;
  const int kills = vGameController::Mission ? target : EnemyCharacter::kill.get();
  std::string line = "Enemies " + std::to_string(kills) + " / " + std::to_string(target);
  // In a mission that needs no key the line ends after the counts; an absent "CurrentLevel" is
  // taken as mission 1.
  if (vGameController::needs_key(runtime().store().get_int("CurrentLevel", 1)))
    line += vGameController::key ? "   Key \u2713" : "   Find the key";
  // Assigned rather than appended, so the previous frame's line is replaced.
  text->text = line;
}

IRON_COMPONENT(ObjectiveLine);

}  // namespace game
