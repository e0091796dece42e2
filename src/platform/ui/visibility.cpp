/*
 * Passes one on/off flag to each object in a list; the list forms for showing loop over their
 * single-object forms, which hold the null check.
 */
#include "platform/ui/visibility.h"

#include "platform/scene_object.h"
#include "platform/ui/widgets.h"

namespace iron {

void set_shown(const ObjRef& object, bool on) {
  if (object) object->set_active(on);
}

void set_shown(std::initializer_list<ObjRef> objects, bool on) {
  for (const ObjRef& object : objects) set_shown(object, on);
}

void set_image_shown(SceneObject* object, bool on) {
  if (!object) return;
  if (auto* image = object->get<Image>()) image->set_enabled(on);
}

void set_image_shown(std::initializer_list<ObjRef> objects, bool on) {
  for (const ObjRef& object : objects) set_image_shown(object.get(), on);
}

void set_pressable(std::initializer_list<ObjRef> objects, bool on) {
  // An empty reference yields a null button here, so one test covers both it and an object without
  // a Button.
  for (const ObjRef& object : objects)
    if (auto* button = object ? object->get<Button>() : nullptr) button->pressable = on;
}

}  // namespace iron
