// A sound source of the scene. The audio backend plays what these ask for; headless runs only
// keep the state.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ref.h"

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
  /// A spatial sound of whoever carries this tag (the hero's powers, the tank's gun) sounds from
  /// the active object with the tag, found at each play; from its own object when none has it.
  std::string from_tag;
  float pitch = 1.0f;      ///< playback speed: 2 sounds an octave higher

  void play();
  void stop();
  bool playing() const { return playing_; }
  float volume() const { return volume_; }
  /// 0 … 1, clamped.
  void set_volume(float v);
  /// Times play() was called; lets headless runs and tests see every play of a short sound.
  int play_count() const { return play_count_; }
  /// Where a spatial sound is heard from now.
  Vec3 where() const;

  void on_first_frame() override;
  void on_frame() override;
  static void declare(Fields<SoundSource>& f);

 private:
  bool playing_ = false;
  float volume_ = 1.0f;
  float remaining_ = 0.0f;
  int play_count_ = 0;
  ObjRef from_;  // the tagged object of the current play
};

}  // namespace iron
