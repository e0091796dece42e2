// What a pickup or zone tells the player when the hero takes it: a sound and a line on the HUD.
// It sits beside the zone's own component and reacts to the same touch.
#pragma once

#include <string>

#include "mission/HudNotice.h"
#include "platform/audio/sound_source.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ref.h"

namespace game {

class PickupNotice : public iron::Component {
 public:
  /// Set in the scene: the words shown, the HUD line that shows them, the sound played.
  std::string text;
  iron::Ref<HudNotice> line;
  iron::Ref<iron::SoundSource> sound;

  /// Once, on the first touch of the hero (tag "Player").
  void on_trigger_enter(iron::Collider& other) override;
  static void declare(iron::Fields<PickupNotice>& f) {
    f.field("text", &PickupNotice::text).field("line", &PickupNotice::line).field("sound", &PickupNotice::sound);
  }

 private:
  bool told_ = false;
};

}  // namespace game
