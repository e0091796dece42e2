/*
 * An endless sequence, begun on the first frame, reads CallForData's record afresh each turn, so
 * one that arrives late is still picked up. Its display step moves `count` and CurrenLink; the
 * press handler only reads the link.
 */
#include "promo/JsonConvert.h"

#include "platform/runtime.h"
#include "promo/CallForData.h"
#include "promo/promotion_feed.h"

namespace game {

void JsonConvert::declare(iron::Fields<JsonConvert>& f) {
  IRON_FIELDS(f, count);
  IRON_OPS(f, CrossPromotionClick, NAVIG);
}

void JsonConvert::on_first_frame() { start_sequence(Rotate()); }

iron::Sequence JsonConvert::Rotate() {
  for (;;) {
    ShowNext();
    co_await iron::wait_seconds(2.0);
  }
}

void JsonConvert::ShowNext() {
  // The record may still be downloading, or not be there at all: skip until entry `count` is.
  const std::shared_ptr<PromotionRecord> record = CallForData::wide(runtime()).parseJSON;
  if (!record || count < 0) return;
  const auto i = static_cast<std::size_t>(count);
  if (i >= record->icon.size() || i >= record->IconImages.size() || i >= record->link.size()) return;
  // Link and index move only once the picture is on the button, so a failed turn retries the same
  // entry.
  if (!promo::show_on_promotion_button(scene(), record->IconImages[i])) return;
  CurrenLink = record->link[i];
  // With 3 icons, `count` runs 0, 1, 2, 0.
  count = i + 1 == record->icon.size() ? 0 : count + 1;
}

void JsonConvert::CrossPromotionClick() {
  if (!CurrenLink.empty()) runtime().open_url(CurrenLink);
}

void JsonConvert::NAVIG(const std::string& name) { runtime().load_scene(name); }

IRON_COMPONENT(JsonConvert);

}  // namespace game
