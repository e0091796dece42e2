#include "platform/audio/audio_service.h"

#include <AL/al.h>

#include <ostream>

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

}  // namespace

AudioService::AudioService(Runtime& runtime, std::unique_ptr<AudioDevice> device)
    : runtime_(runtime), device_(std::move(device)) {
  buffers_[""] = upload("");
  for (const auto& name : clip_names()) buffers_[name] = upload(name);
}

AudioService::~AudioService() {
  for (auto& [source, voice] : voices_) alDeleteSources(1, &voice.id);
  for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
}

unsigned AudioService::buffer_for(const std::string& clip) const {
  const auto it = buffers_.find(clip);
  return it != buffers_.end() ? it->second : buffers_.at("");
}

void AudioService::pump() {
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
}

void AudioService::mirror(SoundSource& source) {
  auto found = voices_.find(&source);
  if (found == voices_.end()) {
    Voice voice;
    voice.source = source.ref<SoundSource>();
    alGetError();
    alGenSources(1, &voice.id);
    if (alGetError() != AL_NO_ERROR) return;  // out of device voices: this one stays silent
    // Every sound is heard as if at the listener: the game's sounds are interface and music.
    alSourcei(voice.id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(voice.id, AL_BUFFER, ALint(buffer_for(source.clip)));
    voice.clip = source.clip;
    found = voices_.emplace(&source, std::move(voice)).first;
  }
  Voice& voice = found->second;
  if (voice.clip != source.clip) {
    alSourceStop(voice.id);  // a playing source keeps its buffer
    alSourcei(voice.id, AL_BUFFER, ALint(buffer_for(source.clip)));
    voice.clip = source.clip;
  }
  alSourcef(voice.id, AL_GAIN, source.volume());
  alSourcei(voice.id, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);

  const bool new_play = source.play_count() != voice.plays_seen;
  voice.plays_seen = source.play_count();
  if (!source.playing() || !source.is_live())
    alSourceStop(voice.id);
  else if (new_play)
    alSourcePlay(voice.id);  // on a sounding voice this starts the clip over, as a replayed click should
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
