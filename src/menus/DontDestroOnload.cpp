#include "menus/DontDestroOnload.h"

#include <algorithm>

#include "platform/scene.h"

namespace game {

namespace {
// Active by the scene data: objects of the same load that have not woken yet count too, or the
// first of two twins would never see the second.
bool active_by_data(const iron::SceneObject& o) {
  for (const iron::SceneObject* p = &o; p; p = p->parent())
    if (!p->active_self()) return false;
  return true;
}
}  // namespace

void DontDestroOnload::on_created() {
  const auto& objects = scene().objects();
  const auto twins = std::count_if(objects.begin(), objects.end(), [this](const auto& o) {
    return o->tag() == object().tag() && active_by_data(*o);
  });
  if (twins >= 2) scene().destroy(object());
}

IRON_COMPONENT(DontDestroOnload);

}  // namespace game
