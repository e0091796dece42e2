#include "promo/CP_checker.h"

#include "promo/CallForData.h"
#include "promo/promotion_feed.h"

namespace game {

void CP_checker::declare(iron::Fields<CP_checker>& f) { IRON_FIELDS(f, CP); }

void CP_checker::on_first_frame() {
  if (CallForData::Fetched) promo::set_active(CP, true);
}

IRON_COMPONENT(CP_checker);

}  // namespace game
