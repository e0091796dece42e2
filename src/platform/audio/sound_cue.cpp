/*
 * Forwards a cue to the runtime's AudioService; when the runtime has none, the cue is dropped.
 */
#include "platform/audio/sound_cue.h"

#include "platform/audio/audio_service.h"

namespace iron {

void play_cue(Runtime& runtime, std::string_view clip, std::optional<Vec3> at, float volume) {
  if (auto* audio = runtime.service<AudioService>()) audio->play_cue(clip, at, volume);
}

}  // namespace iron
