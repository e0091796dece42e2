#include "mission/ObjectiveLine.h"

#include <string>

#include "platform/ui/widgets.h"
#include "shared/attempt.h"

namespace game {

void ObjectiveLine::on_after_frame() {
  auto* text = object().get<iron::Text>();
  if (!text) return;
  // A win resets the tally; the line keeps showing the target reached rather than 0.
  const Attempt& a = attempt(runtime());
  const int target = a.enemies_count;
  const int kills = a.Mission ? target : a.kill;
  std::string line = "Enemies " + std::to_string(kills) + " / " + std::to_string(target);
  if (a.needs_key) line += a.key ? "   Key \u2713" : "   Find the key";
  text->text = line;
}

IRON_COMPONENT(ObjectiveLine);

}  // namespace game
