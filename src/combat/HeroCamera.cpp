/*
 * Picks the follow camera's target on the first frame, then calls initialise() once, in the first
 * after-frame step and ahead of the base class's own.
 */
#include "combat/HeroCamera.h"

#include "combat/per_hero.h"

namespace game {

void HeroCamera::declare(iron::Fields<HeroCamera>& f) {
  declare_kit_fields(f);
  IRON_FIELDS(f, transformer);
}

void HeroCamera::on_first_frame() { target = entry_for(transformer, hero_index(runtime(), transformer.size())); }

void HeroCamera::on_after_frame() {
  if (!placed_) {
    placed_ = true;
    initialise();
  }
  FollowCamera::on_after_frame();
}

IRON_COMPONENT(HeroCamera);

}  // namespace game
