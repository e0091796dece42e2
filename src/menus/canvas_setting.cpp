/*
 * Runs the reveal as one sequence whose waits add up: 2 s, then 1 s before each further element.
 */
#include "menus/canvas_setting.h"

namespace game {

namespace {
constexpr double kFirstSeconds = 2.0;
constexpr double kStepSeconds = 1.0;
}  // namespace

void canvas_setting::declare(iron::Fields<canvas_setting>& f) {
  IRON_FIELDS(f, Result, score, B1, B2, B3);
}

void canvas_setting::on_first_frame() { start_sequence(reveal()); }

iron::Sequence canvas_setting::reveal() {
  double wait = kFirstSeconds;
  for (iron::ObjRef* element : {&Result, &score, &B1, &B2, &B3}) {
    co_await iron::wait_seconds(wait);
    wait = kStepSeconds;
    // An unset reference still uses up its wait, so later elements keep their times.
    if (*element) (*element)->set_active(true);
  }
}

IRON_COMPONENT(canvas_setting);

}  // namespace game
