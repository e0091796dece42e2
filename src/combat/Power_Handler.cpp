/*
 * Plays the hero's powers in two stages. A press starts the animation, hides its button and starts
 * a sequence; the sequence waits out the wind-up, then plays the sound and creates objects that
 * are removed after a fixed life. The after-frame step keeps looking up the markers that the
 * sequences read, so each sequence tests its references after the wait and not at the press.
 */
#include "combat/Power_Handler.h"

#include "combat/per_hero.h"
#include "platform/scene.h"

namespace game {

namespace {
const iron::Vec3 kLyingFlat{90.0f, 0.0f, 0.0f};  // Euler degrees of the slam's effect and cracks

// Searches only while the reference is empty. A failed search leaves it empty, so the next
// after-frame step tries again.
void refind(iron::Scene& scene, iron::ObjRef& ref, const char* tag) {
  if (!ref)
    if (auto* o = scene.find_with_tag(tag)) ref = o->ref();
}
}  // namespace

void Power_Handler::declare(iron::Fields<Power_Handler>& f) {
  IRON_FIELDS(f, transformer, Power_btn_1, Power_btn_2, particle_Prefab_1, particle_Prefab_2,
      sound_power_1, sound_power_2, cracks_collider, Projectile_position, Projectile_Rotation);
  IRON_OPS(f, Power1, Power2);
}

void Power_Handler::on_first_frame() {
  player = entry_for(transformer, hero_index(runtime(), transformer.size()));
  if (player)
    if (auto* a = player->get_in_children<iron::Animator>(true)) anim = a->ref<iron::Animator>();
  // With no stored level the default 1 counts as odd and offers Power_btn_2; level 4 offers
  // Power_btn_1.
  const bool odd = runtime().store().get_int("CurrentLevel", 1) % 2 != 0;
  // Only the mission's own button is shown; the other keeps whatever the scene gave it.
  const iron::ObjRef& offered = odd ? Power_btn_2 : Power_btn_1;
  if (offered) offered->set_active(true);
}

void Power_Handler::on_after_frame() {
  refind(scene(), particle_Obj_1, "particle_Obj_1");
  refind(scene(), particle_Obj_2, "particle_Obj_2");
  refind(scene(), Jagah, "paticle_location");
  if (!player) return;
  // Only the height is corrected; the velocity is left to the hero.
  const iron::Vec3 p = player->position();
  // A hero at height 130 is put back to 100 with x and z unchanged; at exactly 100 nothing is
  // written.
  if (p.y > kCeiling) player->set_position({p.x, kCeiling, p.z});
}

// After on_first_frame nothing in this class shows the button again, so hiding it here ends the
// offer.
void Power_Handler::Power1() {
  if (anim) anim->play("SpecialAttackPower");
  if (Power_btn_1) Power_btn_1->set_active(false);
  start_sequence(power1_setting());
}

iron::Sequence Power_Handler::power1_setting() {
  co_await iron::wait_seconds(kSlamWindUp);
  if (sound_power_1) sound_power_1->play();
  const iron::Quat flat = iron::quat_from_euler_degrees(kLyingFlat);
  // The marker's position is read after the wind-up, so the effect appears where the marker is by
  // then. The effect and the cracks are independent: a missing marker skips only the effect, a
  // missing player only the cracks.
  if (particle_Obj_1)
    if (auto* effect = scene().instantiate(particle_Prefab_1, particle_Obj_1->position(), flat))
      scene().destroy_after(*effect, kEffectLife);
  if (player)
    if (auto* cracks = scene().instantiate(cracks_collider, player->position() + iron::kUp * kCracksLift, flat))
      scene().destroy_after(*cracks, kCracksLife);
}

void Power_Handler::Power2() {
  if (anim) anim->play("KB_Projectile_3");
  start_sequence(power2_setting());
  if (Power_btn_2) Power_btn_2->set_active(false);
}

iron::Sequence Power_Handler::power2_setting() {
  co_await iron::wait_seconds(kProjectileWindUp);
  if (sound_power_2) sound_power_2->play();
  // The marker has to be moved before the launch below, which takes the shot's starting position
  // from it; in the other order the shot would start from the marker's old place.
  if (particle_Obj_2) {
    particle_Obj_2->set_local_position(Projectile_position);
    particle_Obj_2->set_local_rotation(iron::quat_from_euler_degrees(Projectile_Rotation));
  }
  // The marker's aim becomes its parent's forward axis.
  if (Jagah) Jagah->set_local_rotation(iron::kIdentityRotation);
  // Only the marker's position is used. The shot starts unrotated, whatever Projectile_Rotation
  // gave the marker.
  if (particle_Obj_2)
    if (auto* shot = scene().instantiate(particle_Prefab_2, particle_Obj_2->position(), iron::kIdentityRotation))
      scene().destroy_after(*shot, kEffectLife);
}

IRON_COMPONENT(Power_Handler);

}  // namespace game
