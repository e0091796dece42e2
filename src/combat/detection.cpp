/*
 * Hands the touched car's number and object to pick_script through the run-wide record.
 */
#include "combat/detection.h"

#include "platform/physics/collider.h"

namespace game {

void detection::declare(iron::Fields<detection>& f) {
  IRON_FIELDS(f, car_No, Pick_Button);
}

void detection::on_trigger_stay(iron::Collider& other) {
  if (other.object().tag() != "Player") return;
  if (Pick_Button) Pick_Button->set_active(true);
  // Number and object are written together; with overlapping volumes the last call wins.
  wide(runtime()) = {car_No, object().ref()};
}

void detection::on_trigger_exit(iron::Collider&) {
  if (Pick_Button) Pick_Button->set_active(false);
}

IRON_COMPONENT(detection);

}  // namespace game
