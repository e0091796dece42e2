/*
 * Keeps the play state of a sound: play() arms a countdown that on_frame() runs down until a
 * non-looping sound ends, while a loop lasts until stop().
 */
#include "platform/audio/sound_source.h"

#include <algorithm>

#include "platform/runtime.h"
#include "platform/scene.h"

namespace iron {

// Calling this during a play restarts the countdown and looks the tag up again.
void SoundSource::play() {
  playing_ = true;
  remaining_ = length;
  ++play_count_;
  from_ = ObjRef();
  if (spatial && !from_tag.empty())
    if (SceneObject* o = scene().find_with_tag(from_tag)) from_ = o->ref();
}

void SoundSource::stop() { playing_ = false; }

Vec3 SoundSource::where() const { return from_ ? from_->position() : object().position(); }

void SoundSource::set_volume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

void SoundSource::on_first_frame() {
  if (play_on_start) play();
}

void SoundSource::on_frame() {
  if (!playing_ || loop) return;
  // Sounds play in real time; a paused game (tiny time scale) doesn't stretch a click.
  const float scale = runtime().clock().time_scale();
  // Dividing by the scale gives back real seconds: a delta of 0.01 at scale 0.5 takes off 0.02. At
  // scale 0 nothing is taken off.
  remaining_ -= scale > 0 ? runtime().clock().delta() / scale : 0.0f;
  if (remaining_ <= 0) playing_ = false;
}

void SoundSource::declare(Fields<SoundSource>& f) {
  IRON_FIELDS(f, clip, loop, length, spatial, pitch)
      .field("playOnStart", &SoundSource::play_on_start)
      .field("fromTag", &SoundSource::from_tag)
      .field("volume", &SoundSource::volume_);
}
IRON_COMPONENT(SoundSource);

}  // namespace iron
