/*
 * Looks up both sticks by tag and switches their pictures together.
 */
#include "shared/joysticks.h"

#include "platform/ui/visibility.h"

namespace game {

void show_joysticks(iron::Scene& scene, bool on) {
  for (const char* tag : {"joy1", "joy2"}) iron::set_image_shown(scene.find_with_tag(tag), on);
}

}  // namespace game
