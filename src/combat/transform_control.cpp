/*
 * Picks a hero, car and fire point by one shared index at start, then swaps which of the two forms
 * is active. Going to the car plays the fold first and swaps the objects a second later in a
 * sequence; going back swaps at once and unfolds the robot already on show. The car appears at the
 * tagged anchor, while the robot returns where the car stands.
 */
#include "combat/transform_control.h"

#include "combat/per_hero.h"
#include "platform/animation/form_morph.h"
#include "platform/animation/spark_burst.h"
#include "platform/scene.h"
#include "platform/ui/visibility.h"
#include "shared/joysticks.h"

namespace game {

namespace {
void play(const iron::Ref<iron::SoundSource>& s) {
  if (s) s->play();
}
void play(const iron::Ref<iron::Animator>& a, const char* state) {
  if (a) a->play(state);
}
void burst(iron::Scene& scene, iron::Vec3 at) {
  iron::spawn_burst(scene, at + iron::kUp * 1.5f, {{0.55f, 0.85f, 1.0f}, 24, 9.0f, 4.0f, 0.8f});
}
/// The robot's parts folding into the car's shape (or out of it), with a flash and sparks.
void fold(const iron::ObjRef& hero, bool into_car, double seconds) {
  if (!hero) return;
  // An object without a FormMorph still gets the sparks.
  if (auto* morph = hero->get<iron::FormMorph>()) morph->fold(into_car, seconds);
  burst(hero->scene(), hero->position());
}
}  // namespace

void transform_control::declare(iron::Fields<transform_control>& f) {
  IRON_FIELDS(f, Hero_List, hero_camera, hero_input, hero_button, car_List, car_camera, car_input,
      car_button, Fire_prefab, Fire_points, fire_button, fire_sound, sound_of_transform);
  IRON_OPS(f, transfor_car, transfor_Hero, tank_shooting);
}

void transform_control::on_first_frame() {
  // Checked against Hero_List only: with three heroes a stored 9 becomes 0, and a shorter car_List
  // or Fire_points just gives an empty entry.
  const auto index = hero_index(runtime(), Hero_List.size());
  hero = entry_for(Hero_List, index);
  car = entry_for(car_List, index);
  if (hero)
    if (auto* a = hero->get_in_children<iron::Animator>(true)) anim = a->ref<iron::Animator>();
  start_sequence(get_things());
  Fire_point = entry_for(Fire_points, index);
  iron::set_shown(fire_button, bool(Fire_point));
}

iron::Sequence transform_control::get_things() {
  co_await iron::wait_seconds(0.1);
  if (auto* anchor = scene().find_with_tag("car_position")) hero_car_position = anchor->ref();
}

void transform_control::transfor_car() {
  // Hiding the button keeps a second press from starting another transfor_car_set during the wait.
  iron::set_shown(car_button, false);
  play(sound_of_transform);
  play(anim, "Giant2HandSlamSwing");
  fold(hero, true, kSwitchSeconds);
  // Only the controls go now; the hero object stays active so its fold can be seen until the
  // sequence hides it.
  iron::set_shown(hero_input, false);
  show_joysticks(scene(), false);
  start_sequence(transfor_car_set());
}

iron::Sequence transform_control::transfor_car_set() {
  co_await iron::wait_seconds(kSwitchSeconds);
  iron::set_shown(hero_button, true);
  iron::set_shown(hero_camera, false);
  iron::set_shown(car_camera, true);
  iron::set_shown(car, true);
  if (car && hero_car_position) {
    car->set_position(hero_car_position->position());
    car->set_rotation(hero_car_position->rotation());
    burst(scene(), car->position());
  }
  if (hero) {
    // The origin is just a parking place: transfor_Hero sets the position again from the car, if
    // there is one.
    hero->set_position(iron::Vec3(0.0f));
    hero->set_active(false);
  }
  iron::set_shown(car_input, true);
}

void transform_control::transfor_Hero() {
  iron::set_shown(hero_button, false);
  iron::set_shown(hero, true);
  // The robot takes the car's place and heading; with no car it stays where it was.
  if (hero && car) {
    hero->set_position(car->position());
    hero->set_rotation(car->rotation());
  }
  iron::set_shown(car, false);
  play(sound_of_transform);
  play(anim, "Giant2HandGrab");
  fold(hero, false, kUnfoldSeconds);
  show_joysticks(scene(), true);
  iron::set_shown(hero_input, true);
  iron::set_shown(hero_camera, true);
  iron::set_shown(car_input, false);
  iron::set_shown(car_camera, false);
  iron::set_shown(car_button, true);
}

void transform_control::tank_shooting() {
  play(fire_sound);
  // Without a fire point the sound has still played and only the shot is skipped.
  if (!Fire_point) return;
  // The identity rotation, not the muzzle's: the shot's steering turns it to the marker.
  if (auto* shot = scene().instantiate(Fire_prefab, Fire_point->position(), iron::kIdentityRotation))
    scene().destroy_after(*shot, kShotLife);
}

IRON_COMPONENT(transform_control);

}  // namespace game
