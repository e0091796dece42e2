/*
 * Checks CallForData's Fetched flag a single time, so a feed that arrives later leaves the panel
 * as it was.
 */
#include "promo/CP_checker.h"

#include "platform/ui/visibility.h"
#include "promo/CallForData.h"

namespace game {

void CP_checker::declare(iron::Fields<CP_checker>& f) { IRON_FIELDS(f, CP); }

void CP_checker::on_first_frame() {
  if (CallForData::wide(runtime()).Fetched) iron::set_shown(CP, true);
}

IRON_COMPONENT(CP_checker);

}  // namespace game
