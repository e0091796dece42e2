#include "platform/audio/audio_service.h"

#include <AL/al.h>

#include <algorithm>
#include <ostream>

#include "platform/audio/audio_listener.h"
#include "platform/audio/clip_synth.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace iron {

namespace {

unsigned upload(const std::string& clip) {
  const auto samples = synth_clip(clip, AudioService::kClipRate);
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), ALsizei(samples.size() * sizeof(samples[0])),
               AudioService::kClipRate);
  return buffer;
}

// The scene's frame is left-handed (+x right of a view along +z), the library's right-handed:
// flipping z maps one onto the other.
void set_vector(ALuint source, ALenum what, Vec3 v) { alSource3f(source, what, v.x, v.y, -v.z); }

// Sounds placed in the world are at full loudness within this many metres and fade beyond.
constexpr float kFullWithin = 8.0f;

void place(ALuint voice, std::optional<Vec3> at) {
  alSourcei(voice, AL_SOURCE_RELATIVE, at ? AL_FALSE : AL_TRUE);
  set_vector(voice, AL_POSITION, at.value_or(Vec3(0.0f)));
  alSourcef(voice, AL_REFERENCE_DISTANCE, kFullWithin);
}

}  // namespace

AudioService::AudioService(Runtime& runtime, std::unique_ptr<AudioDevice> device)
    : runtime_(runtime), device_(std::move(device)) {
  buffers_[""] = upload("");
  for (const auto& name : clip_names()) buffers_[name] = upload(name);
}

AudioService::~AudioService() {
  for (auto& [source, voice] : voices_) alDeleteSources(1, &voice.id);
  if (!cue_voices_.empty()) alDeleteSources(ALsizei(cue_voices_.size()), cue_voices_.data());
  for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
}

unsigned AudioService::buffer_for(const std::string& clip) const {
  const auto it = buffers_.find(clip);
  return it != buffers_.end() ? it->second : buffers_.at("");
}

void AudioService::after_frame() {
  alListenerf(AL_GAIN, runtime_.listener_volume());
  // Voices first: the freed ones go, and those whose sources were switched off are silenced.
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (SoundSource* source = it->second.source.get()) {
      if (!source->is_live()) mirror(*source);
      ++it;
      continue;
    }
    alDeleteSources(1, &it->second.id);  // deleting a playing source stops it
    it = voices_.erase(it);
  }
  for (SoundSource& source : runtime_.scene().live<SoundSource>()) mirror(source);
  // The first live listener in scene order, whatever order the live list is in.
  const SceneObject* listener = nullptr;
  for (const AudioListener& l : runtime_.scene().live<AudioListener>())
    if (!listener || l.object().serial() < listener->serial()) listener = &l.object();
  if (listener) place_listener(*listener);
}

void AudioService::place_listener(const SceneObject& listener) {
  const Vec3 p = listener.position(), f = listener.rotation() * kForward, u = listener.rotation() * kUp;
  alListener3f(AL_POSITION, p.x, p.y, -p.z);
  const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioService::play_cue(std::string_view clip, std::optional<Vec3> at, float volume) {
  if (cue_voices_.empty()) {
    cue_voices_.resize(kCueVoices);
    alGetError();
    alGenSources(ALsizei(kCueVoices), cue_voices_.data());
    if (alGetError() != AL_NO_ERROR) {
      cue_voices_.clear();  // out of device voices: cues stay silent
      return;
    }
  }
  const ALuint voice = cue_voices_[next_cue_];
  next_cue_ = (next_cue_ + 1) % cue_voices_.size();
  alSourceStop(voice);  // a playing source keeps its buffer
  alSourcei(voice, AL_BUFFER, ALint(buffer_for(std::string(clip))));
  place(voice, at);
  alSourcef(voice, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
  alSourcePlay(voice);
}

void AudioService::mirror(SoundSource& source) {
  auto found = voices_.find(&source);
  if (found == voices_.end()) {
    Voice voice;
    voice.source = source.ref<SoundSource>();
    alGetError();
    alGenSources(1, &voice.id);
    if (alGetError() != AL_NO_ERROR) return;  // out of device voices: this one stays silent
    alSourcei(voice.id, AL_BUFFER, ALint(buffer_for(source.clip)));
    voice.clip = source.clip;
    found = voices_.emplace(&source, std::move(voice)).first;
  }
  Voice& voice = found->second;
  if (voice.clip != source.clip) {
    alSourceStop(voice.id);  // a playing source keeps its buffer
    alSourcei(voice.id, AL_BUFFER, ALint(buffer_for(source.clip)));
    voice.clip = source.clip;
    voice.cut = source.playing();
  }
  alSourcef(voice.id, AL_GAIN, source.volume());
  alSourcef(voice.id, AL_PITCH, std::clamp(source.pitch, 0.25f, 4.0f));
  place(voice.id, source.spatial ? std::optional(source.where()) : std::nullopt);
  alSourcei(voice.id, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);

  const bool new_play = source.play_count() != voice.plays_seen;
  voice.plays_seen = source.play_count();
  if (!source.playing() || !source.is_live()) {
    alSourceStop(voice.id);
    voice.cut = source.playing();
  } else if (new_play || (voice.cut && source.loop)) {
    alSourcePlay(voice.id);  // on a sounding voice this starts the clip over, as a replayed click should
    voice.cut = false;
  }
}

void start_audio(Runtime& runtime, const AudioOpener& open, std::ostream& err) {
  std::string why;
  auto device = open(why);
  if (!device) {
    err << "ironpolis: " << why << "; playing without sound\n";
    return;
  }
  runtime.add_service(std::make_unique<AudioService>(runtime, std::move(device)));
}

}  // namespace iron
