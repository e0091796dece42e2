/*
 * Declares the fields of an environment, some under camelCase names, and picks the one a scene is
 * drawn with.
 */
#include "platform/render/environment.h"

#include "platform/scene.h"

namespace iron {

void Environment::declare(Fields<Environment>& f) {
  IRON_FIELDS(f, ambient, sky, shadows)
      .field("sunDirection", &Environment::sun_direction)
      .field("sunColour", &Environment::sun_colour)
      .field("fogStart", &Environment::fog_start)
      .field("fogEnd", &Environment::fog_end);
}
IRON_COMPONENT(Environment);

const Environment& scene_environment(const Scene& scene) {
  // Static, so the returned reference stays valid after the call.
  static const Environment kDefaults;
  const Environment* first = nullptr;
  // The lowest serial wins, so the choice does not depend on the order of the live list.
  for (const Environment& e : scene.live<Environment>())
    if (!first || e.object().serial() < first->object().serial()) first = &e;
  return first ? *first : kDefaults;
}

}  // namespace iron
