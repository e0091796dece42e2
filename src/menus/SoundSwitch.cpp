/*
 * Keeps no state of its own: the listener volume is both what the button flips and what the label
 * is read from.
 */
#include "menus/SoundSwitch.h"

#include "platform/runtime.h"
#include "platform/scene_object.h"
#include "platform/ui/widgets.h"

namespace game {

void SoundSwitch::declare(iron::Fields<SoundSwitch>& f) { IRON_OPS(f, Toggle); }

// Any volume above 0 counts as on, so 0.4 goes to 0 and then comes back as 1.
void SoundSwitch::Toggle() { runtime().set_listener_volume(runtime().listener_volume() > 0 ? 0.0f : 1.0f); }

void SoundSwitch::on_frame() {
  if (auto* text = object().get<iron::Text>()) text->text = runtime().listener_volume() > 0 ? "Sound: on" : "Sound: off";
}

IRON_COMPONENT(SoundSwitch);

}  // namespace game
