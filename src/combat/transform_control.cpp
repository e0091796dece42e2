#include "combat/transform_control.h"

#include "combat/per_hero.h"
#include "platform/animation/form_morph.h"
#include "platform/animation/spark_burst.h"
#include "platform/scene.h"
#include "platform/ui/widgets.h"

namespace game {

namespace {
void set_active(const iron::ObjRef& o, bool on) {
  if (o) o->set_active(on);
}
void show_joysticks(iron::Scene& scene, bool on) {
  for (const char* tag : {"joy1", "joy2"})
    if (auto* o = scene.find_with_tag(tag))
      if (auto* image = o->get<iron::Image>()) image->set_enabled(on);
}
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
  if (auto* morph = hero->get<iron::FormMorph>()) morph->fold(into_car, seconds);
  burst(hero->scene(), hero->position());
}
}  // namespace

void transform_control::declare(iron::Fields<transform_control>& f) {
  f.field("Hero_List", &transform_control::Hero_List)
      .field("hero_camera", &transform_control::hero_camera)
      .field("hero_input", &transform_control::hero_input)
      .field("hero_button", &transform_control::hero_button)
      .field("car_List", &transform_control::car_List)
      .field("car_camera", &transform_control::car_camera)
      .field("car_input", &transform_control::car_input)
      .field("car_button", &transform_control::car_button)
      .field("Fire_prefab", &transform_control::Fire_prefab)
      .field("Fire_points", &transform_control::Fire_points)
      .field("fire_button", &transform_control::fire_button)
      .field("fire_sound", &transform_control::fire_sound)
      .field("sound_of_transform", &transform_control::sound_of_transform)
      .op("transfor_car", &transform_control::transfor_car)
      .op("transfor_Hero", &transform_control::transfor_Hero)
      .op("tank_shooting", &transform_control::tank_shooting);
}

void transform_control::on_first_frame() {
  const auto index = hero_index(runtime());
  hero = entry_for(Hero_List, index);
  car = entry_for(car_List, index);
  if (hero)
    if (auto* a = hero->get_in_children<iron::Animator>(true)) anim = a->ref<iron::Animator>();
  start_sequence(get_things());
  Fire_point = entry_for(Fire_points, index);
  set_active(fire_button, bool(Fire_point));
}

iron::Sequence transform_control::get_things() {
  co_await iron::wait_seconds(0.1);
  if (auto* anchor = scene().find_with_tag("car_position")) hero_car_position = anchor->ref();
}

void transform_control::transfor_car() {
  set_active(car_button, false);
  play(sound_of_transform);
  play(anim, "Giant2HandSlamSwing");
  fold(hero, true, kSwitchSeconds);
  set_active(hero_input, false);
  show_joysticks(scene(), false);
  start_sequence(transfor_car_set());
}

iron::Sequence transform_control::transfor_car_set() {
  co_await iron::wait_seconds(kSwitchSeconds);
  set_active(hero_button, true);
  set_active(hero_camera, false);
  set_active(car_camera, true);
  set_active(car, true);
  if (car && hero_car_position) {
    car->set_position(hero_car_position->position());
    car->set_rotation(hero_car_position->rotation());
    burst(scene(), car->position());
  }
  if (hero) {
    hero->set_position(iron::Vec3(0.0f));
    hero->set_active(false);
  }
  set_active(car_input, true);
}

void transform_control::transfor_Hero() {
  set_active(hero_button, false);
  set_active(hero, true);
  if (hero && car) {
    hero->set_position(car->position());
    hero->set_rotation(car->rotation());
  }
  set_active(car, false);
  play(sound_of_transform);
  play(anim, "Giant2HandGrab");
  fold(hero, false, kUnfoldSeconds);
  show_joysticks(scene(), true);
  set_active(hero_input, true);
  set_active(hero_camera, true);
  set_active(car_input, false);
  set_active(car_camera, false);
  set_active(car_button, true);
}

void transform_control::tank_shooting() {
  play(fire_sound);
  if (!Fire_point) return;
  // The identity rotation, not the muzzle's: the shot's steering turns it to the marker.
  if (auto* shot = scene().instantiate(Fire_prefab, Fire_point->position(), iron::kIdentityRotation))
    scene().destroy_after(*shot, kShotLife);
}

IRON_COMPONENT(transform_control);

}  // namespace game
