// Vehicle kit: the car form's engine and tyres. The engine hum loops while the car is out, its
// pitch and loudness rising with the speed; the tyres scrub louder the harder the car turns at
// speed. Both are sound sources on children of the car, heard from where it drives.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ref.h"

namespace iron {
class RigidBody;
class SoundSource;
}

namespace kit {

class CarSounds : public iron::Component {
 public:
  iron::Ref<iron::SoundSource> engine;
  iron::Ref<iron::SoundSource> tyres;
  float top_speed = 25.0f;  ///< m/s at which the engine is at its highest
  float idle_pitch = 0.6f;
  float top_pitch = 2.0f;
  static void declare(iron::Fields<CarSounds>& f) {
    IRON_FIELDS(f, engine, tyres).field("topSpeed", &CarSounds::top_speed)
        .field("idlePitch", &CarSounds::idle_pitch).field("topPitch", &CarSounds::top_pitch);
  }
  void on_frame() override;
};

}  // namespace kit
