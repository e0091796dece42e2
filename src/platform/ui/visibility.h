// Showing and hiding parts of the interface through references that may be empty: a scene may leave
// a field unset, and an object may be gone by the time a menu or the mission reaches for it. Each
// helper quietly does nothing for an empty reference or an object without the widget.
#pragma once

#include <initializer_list>

#include "platform/ref.h"

namespace iron {

/// Activates or deactivates the object, children and all.
void set_shown(const ObjRef& object, bool on);
void set_shown(std::initializer_list<ObjRef> objects, bool on);
inline void show(std::initializer_list<ObjRef> objects) { set_shown(objects, true); }
inline void hide(std::initializer_list<ObjRef> objects) { set_shown(objects, false); }

/// Shows or hides only the object's picture; the object, its button and its children stay live.
void set_image_shown(SceneObject* object, bool on);
void set_image_shown(std::initializer_list<ObjRef> objects, bool on);

/// Lets the object's button take presses, or greys it out.
void set_pressable(std::initializer_list<ObjRef> objects, bool on);

}  // namespace iron
