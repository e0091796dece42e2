/*
 * Holds only the component's macro line; AudioListener has no behaviour here.
 */
#include "platform/audio/audio_listener.h"

namespace iron {

IRON_COMPONENT(AudioListener);

}  // namespace iron
