// Plays the scene's sound sources on an audio device.
#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <unordered_map>

#include "platform/audio/audio_device.h"
#include "platform/audio/sound_source.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/runtime.h"

namespace iron {

/// At the end of every frame, mirrors each live SoundSource of the scene onto a device voice: a
/// new play() starts its clip from the beginning, stop() (or an inactive object) silences it, volume,
/// pitch and looping follow, spatial ones sound from their object's place as heard from the live
/// AudioListener, the listener volume is the runtime's, and a destroyed object's voice is freed.
/// Clips are synthesised once, when the service starts.
class AudioService final : public FrameService {
 public:
  AudioService(Runtime& runtime, std::unique_ptr<AudioDevice> device);
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;
  ~AudioService() override;

  void after_frame() override;
  /// Plays `clip` once on a voice of the cue pool: from world position `at`, or as an interface
  /// sound. With every pool voice busy the oldest cue gives way.
  void play_cue(std::string_view clip, std::optional<Vec3> at, float volume);
  AudioDevice& device() { return *device_; }
  /// Device voices held for sound sources (freed when their objects go).
  std::size_t voices() const { return voices_.size(); }

  static constexpr int kClipRate = 44100;  ///< Hz of the synthesised clips

 private:
  struct Voice {
    Ref<SoundSource> source;
    unsigned id = 0;     // the device's source name
    std::string clip;    // the clip bound to it
    int plays_seen = 0;  // SoundSource::play_count() when last mirrored
    // Silenced while its source still plays: its object went inactive (a car put away) or its
    // clip changed (the kept music entering another scene). A loop comes back on its own then;
    // a one-shot stays cut.
    bool cut = false;
  };
  void mirror(SoundSource& source);
  /// Puts the listener at `listener`'s eye, facing its way.
  void place_listener(const SceneObject& listener);
  unsigned buffer_for(const std::string& clip) const;

  Runtime& runtime_;
  std::unique_ptr<AudioDevice> device_;  // declared first: closed after the destructor frees voices and buffers
  std::map<std::string, unsigned> buffers_;  // clip name → device buffer; "" is the default blip
  // Keyed by component address; entries of destroyed objects are dropped before any look-up, so a
  // new component at a reused address never finds an old voice.
  std::unordered_map<const SoundSource*, Voice> voices_;
  static constexpr std::size_t kCueVoices = 24;
  std::vector<unsigned> cue_voices_;  // made on the first cue
  std::size_t next_cue_ = 0;
};

/// Opens the output with `open` and hands `runtime` an AudioService on it. Without a device the
/// game runs silent and `err` gets one line saying so.
void start_audio(Runtime& runtime, const AudioOpener& open, std::ostream& err);

}  // namespace iron
