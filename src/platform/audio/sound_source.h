// A sound source of the scene. The audio backend plays what these ask for; headless runs only
// keep the state.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/fields.h"

namespace iron {

class SoundSource : public Component {
 public:
  static constexpr bool kListed = true;  // the audio service mirrors the live ones every frame
  std::string clip;        ///< sound asset name
  bool loop = false;
  bool play_on_start = false;
  float length = 1.0f;     ///< seconds a non-looping play lasts (real time of the clip)
  /// Heard from where its object stands (a car's engine, a horn); otherwise as it is, wherever
  /// the listener is (music, the interface).
  bool spatial = false;
  float pitch = 1.0f;      ///< playback speed: 2 sounds an octave higher

  void play();
  void stop();
  bool playing() const { return playing_; }
  float volume() const { return volume_; }
  /// 0 … 1, clamped.
  void set_volume(float v);
  /// Times play() was called; lets headless runs and tests see every play of a short sound.
  int play_count() const { return play_count_; }

  void on_first_frame() override;
  void on_frame() override;
  static void declare(Fields<SoundSource>& f);

 private:
  bool playing_ = false;
  float volume_ = 1.0f;
  float remaining_ = 0.0f;
  int play_count_ = 0;
};

}  // namespace iron
