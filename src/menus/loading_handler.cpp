/*
 * Two routes reach the same delayed load: start_up takes it directly when "show" is stored,
 * otherwise the notice stays up until `ok` stores that flag and starts the load.
 */
#include "menus/loading_handler.h"

#include "platform/runtime.h"
#include "platform/settings_store.h"

namespace game {

namespace {
constexpr double kSettleSeconds = 0.1;  // lets the screen draw once before deciding
constexpr double kLoadSeconds = 3.0;
}  // namespace

void loading_handler::declare(iron::Fields<loading_handler>& f) {
  IRON_FIELDS(f, instruction);
  IRON_OPS(f, ok);
}

void loading_handler::on_first_frame() { start_sequence(start_up()); }

iron::Sequence loading_handler::start_up() {
  co_await iron::wait_seconds(kSettleSeconds);
  if (runtime().store().get_int("show", 0) != 0) {
    // The load's own wait begins only now, so the scene is requested about 3.1 s after the first
    // frame.
    start_sequence(delayed_load());
  } else if (instruction) {
    instruction->set_active(true);
  }
}

void loading_handler::ok() {
  if (instruction) instruction->set_active(false);
  // Stored before the wait begins, so the acknowledgement does not depend on the load being
  // reached.
  runtime().store().set_int("show", 1);
  start_sequence(delayed_load());
}

iron::Sequence loading_handler::delayed_load() {
  co_await iron::wait_seconds(kLoadSeconds);
  runtime().load_scene("MainScene");
}

IRON_COMPONENT(loading_handler);

}  // namespace game
