#include "combat/shot_steering.h"

#include "platform/physics/collider.h"
#include "platform/scene.h"

namespace game {

void steer_shot(iron::Component& shot, iron::ObjRef& marker, const char* tag, float factor) {
  if (!marker)
    if (auto* m = shot.scene().find_with_tag(tag)) marker = m->ref();
  if (!marker) return;
  shot.object().set_rotation(marker->rotation());
  // Once per rendered frame, not per physics step: a faster frame rate pushes harder.
  if (auto* body = shot.object().get<iron::RigidBody>()) body->add_force(marker->forward() * factor);
}

}  // namespace game
