#include "combat/PlayAnimation.h"

#include "platform/animation/animator.h"

namespace game {

void PlayAnimation::play() {
  if (auto* anim = object().get<iron::Animator>()) anim->play(AnimationName);
}

void PlayAnimation::on_first_frame() {
  play();
  start_sequence(lougee());
}

iron::Sequence PlayAnimation::lougee() {
  // One sequence going round rather than one started per replay: the same replays, one entry.
  for (;;) {
    co_await iron::wait_seconds(kReplaySeconds);
    play();
  }
}

IRON_COMPONENT(PlayAnimation);

}  // namespace game
