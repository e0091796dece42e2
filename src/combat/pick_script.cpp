/*
 * Polls for its references and the model choice every frame, so a press finds them ready. The
 * press stops the street car, turns the hero and starts a sequence that swaps in the copy, freezes
 * it, then throws it. The run-wide record written by detection is read each frame for the model,
 * at the press, and again after the grab delay.
 */
#include "combat/pick_script.h"

#include "combat/detection.h"
#include "kits/character/hero_controller.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/scene.h"

namespace game {

void pick_script::declare(iron::Fields<pick_script>& f) {
  IRON_FIELDS(f, car1, car2, car3, car4, car5, car6, car7, pickButton);
  IRON_OPS(f, pick_Car);
}

void pick_script::on_frame() {
  if (!Player)
    if (auto* p = scene().find_with_tag("Player")) Player = p->ref();
  if (!anim && Player)
    if (auto* a = Player->get_in_children<iron::Animator>(true)) anim = a->ref<iron::Animator>();
  if (!Generate_Pos)
    if (auto* g = scene().find_with_tag("generate_car")) Generate_Pos = g->ref();
  const iron::Template* models[] = {&car1, &car2, &car3, &car4, &car5, &car6, &car7};
  const int n = detection::wide(runtime()).current_car_No;
  // Number 3 picks models[2], which is car3; a number outside 1 to 7, such as the initial 0, keeps
  // the previous choice.
  if (n >= 1 && n <= 7) Child_Current_Car = *models[n - 1];
}

void pick_script::pick_Car() {
  const iron::ObjRef car = detection::wide(runtime()).current_car;
  if (!car) return;  // no car has been reached yet
  if (auto* agent = car->get<iron::NavAgent>()) agent->stop();
  if (Player)
    if (auto* hero = Player->get<kit::HeroController>()) hero->face_nearest_enemy(kAimReach);
  if (anim) anim->play("Giant2HandGrab");
  start_sequence(real_car());
}

iron::Sequence pick_script::real_car() {
  co_await iron::wait_seconds(kGrabSeconds);
  // The car current now, not at the press: the hero may have stepped into another car's volume.
  const iron::ObjRef street_car = detection::wide(runtime()).current_car;
  if (!street_car || !Generate_Pos) co_return;
  iron::SceneObject* made = scene().instantiate(Child_Current_Car, Generate_Pos->position(), street_car->rotation());
  street_car->set_active(false);
  if (pickButton) pickButton->set_active(false);
  if (!made) co_return;
  const iron::ObjRef copy = made->ref();
  co_await iron::wait_seconds(kLooseSeconds);
  // The copy may be destroyed during a wait, so the reference is tested after each one.
  if (!copy) co_return;
  if (auto* body = copy->get<iron::RigidBody>()) body->kinematic = true;
  co_await iron::wait_seconds(kHoldSeconds);
  if (!copy) co_return;
  copy->set_rotation(iron::quat_from_euler_degrees(kThrowTilt));
  if (auto* body = copy->get<iron::RigidBody>()) {
    body->set_gravity(true);
    // A kinematic body ignores forces, so this must come before add_force.
    body->kinematic = false;
    const iron::Vec3 f = Player ? Player->forward() : iron::kForward;
    // A forward of (0, 0, 1) gives (0, 160, 2000) newtons.
    body->add_force(iron::Vec3{f.x, kThrowLift, f.z} * kThrowForce);
  }
  // The two waits already used count towards the life: 10 - 0.1 - 0.9 leaves 9 seconds.
  scene().destroy_after(*copy, kCopyLife - kLooseSeconds - kHoldSeconds);
}

IRON_COMPONENT(pick_script);

}  // namespace game
