/*
 * Watches for a change of active scene and then rewrites the clip of the SoundSource on the same
 * object.
 */
#include "platform/audio/scene_music.h"

#include "platform/audio/sound_source.h"
#include "platform/runtime.h"
#include "platform/scene_object.h"

namespace iron {

void SceneMusic::on_frame() {
  const std::string& scene_name = runtime().active_scene_name();
  auto* music = object().get<SoundSource>();
  if (!music || scene_name == seen_scene_) return;
  // Saved once, before the first overwrite; saved later, it could be another scene's clip.
  if (!own_taken_) {
    own_clip_ = music->clip;
    own_taken_ = true;
  }
  seen_scene_ = scene_name;
  std::string clip = own_clip_;
  for (std::size_t i = 0; i < scenes.size() && i < clips.size(); ++i)
    if (scenes[i] == scene_name) clip = clips[i];
  music->clip = clip;
}

IRON_COMPONENT(SceneMusic);

}  // namespace iron
