// Vehicle kit: a street car's horn. The driver honks at the robot standing in the car's way, at
// most once every few seconds. The horn is a sound source on the car, heard from where it is.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ref.h"

namespace iron {
class SoundSource;
}

namespace kit {

class CarHorn : public iron::Component {
 public:
  iron::Ref<iron::SoundSource> horn;
  float reach = 12.0f;     ///< metres ahead of the car
  float pause = 4.0f;      ///< seconds between two honks
  static void declare(iron::Fields<CarHorn>& f) { IRON_FIELDS(f, horn, reach, pause); }
  void on_frame() override;

 private:
  double next_honk_ = 0.0;
  double next_look_ = 0.0;
};

}  // namespace kit
