// Where the player hears from: the sounds placed in the world are heard by distance and direction
// from the first live object with this component (the camera in use). Interface sounds and music
// are heard as they are, wherever it is.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"

namespace iron {

class AudioListener : public Component {
 public:
  static constexpr bool kListed = true;  // the audio service places the listener every frame
  static void declare(Fields<AudioListener>&) {}
};

}  // namespace iron
