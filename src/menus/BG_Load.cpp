/*
 * Runs a coroutine from the first frame that shows the cover, waits and hides it again.
 */
#include "menus/BG_Load.h"

namespace game {

namespace {
constexpr double kCoverSeconds = 3.0;
}  // namespace

void BG_Load::declare(iron::Fields<BG_Load>& f) { IRON_FIELDS(f, BG_Loade); }

void BG_Load::on_first_frame() { start_sequence(cover()); }

iron::Sequence BG_Load::cover() {
  if (BG_Loade) BG_Loade->set_active(true);
  co_await iron::wait_seconds(kCoverSeconds);
  // Tested again, since the reference may have become empty during the wait.
  if (BG_Loade) BG_Loade->set_active(false);
}

IRON_COMPONENT(BG_Load);

}  // namespace game
