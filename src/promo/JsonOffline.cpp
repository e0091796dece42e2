/*
 * Fetches the fixed promotion document and puts one of its icons on the promotion button. Control
 * passes along a chain: reachability check, fetch, parse, icon downloads, display, each step
 * starting the next. They share `parsejson`, which the parse replaces and the downloads fill, and
 * `countlocal`, which ties the icon on show to the link a press opens.
 */
#include "promo/JsonOffline.h"

#include "platform/net/http_client.h"
#include "platform/log_text.h"
#include "platform/net/json_value.h"
#include "platform/runtime.h"
#include "promo/promotion_feed.h"

namespace game {

void JsonOffline::declare(iron::Fields<JsonOffline>& f) {
  IRON_FIELDS(f, count, countlocal);
  IRON_OPS(f, CrossPromotionClick);
}

void JsonOffline::on_first_frame() {
  if (iron::http(runtime()).internet_reachable())
    StartFetch();
  else
    start_sequence(CheckAgainLater());
}

void JsonOffline::StartFetch() {
  start_sequence(getData());
  // Set when the fetch starts, not when it succeeds, so a failed one is not repeated from here.
  DataLoaded = true;
}

iron::Sequence JsonOffline::CheckAgainLater() {
  // One more look only: a device still offline then gets no promotion on this screen.
  co_await iron::wait_seconds(2.0);
  if (iron::http(runtime()).internet_reachable() && !DataLoaded) StartFetch();
}

iron::Sequence JsonOffline::getData() {
  co_await iron::wait_seconds(1.0);
  runtime().log("inGetData");
  const auto request = iron::http(runtime()).get(promo::fixed_document_url(runtime()));
  while (!request->done()) co_await iron::wait_seconds(0);
  if (!request->error().empty())
    runtime().log("ERROR: " + request->error());
  else
    Processjson(request->body());
}

bool JsonOffline::Processjson(const std::string& text) {
  runtime().log("ProcessJSON");
  try {
    const iron::JsonValue document = iron::JsonValue::parse(text);
    auto record = std::make_shared<parseJSON1>();
    record->title = promo::feed_text(document["title"]);
    // Published before the lists are filled; both pointers name one record, so the entries
    // appended below reach it. If "games" is no list, the record keeps its title and empty lists,
    // and a press does nothing.
    parsejson = record;
    // Every entry is shown here, the running game's own too.
    for (const iron::JsonValue& game : promo::usable_games(runtime(), document["games"], nullptr, {"icon", "linkofgame"})) {
      record->icon.push_back(game["icon"].text());
      record->link.push_back(game["linkofgame"].text());
    }
  } catch (const iron::JsonError& e) {
    runtime().log(std::string("ERROR: ") + iron::excerpt(e.what()));
    return false;
  }
  start_sequence(loadCrossPromotion());
  return true;
}

iron::Sequence JsonOffline::loadCrossPromotion() {
  return promo::download_pictures(runtime(), parsejson, &parseJSON1::icon, &parseJSON1::icon, &parseJSON1::sprite,
                                  promo::PictureOptions(
                                      0.0f, [this] { start_sequence(ShowIcon()); }, 0.5,
                                      [this](std::size_t downloaded) { count = static_cast<int>(downloaded); })
                                      .as_icons());
}

iron::Sequence JsonOffline::ShowIcon() {
  co_await iron::wait_seconds(3.0);
  const std::shared_ptr<parseJSON1> record = parsejson;
  if (!record) co_return;
  std::size_t shown = 0;
  // Steps past the chosen icon, so the one on show is countlocal - 1. With 3 icons, 2 shows entry
  // 2 and becomes 3; a start at 3 shows entry 0 and resets to 0.
  if (countlocal >= 0 && static_cast<std::size_t>(countlocal) < record->icon.size()) {
    shown = static_cast<std::size_t>(countlocal);
    ++countlocal;
  } else {
    countlocal = 0;
  }
  if (shown < record->sprite.size()) promo::show_on_promotion_button(scene(), record->sprite[shown]);
}

void JsonOffline::CrossPromotionClick() {
  const std::shared_ptr<parseJSON1> record = parsejson;
  if (!record || record->link.empty()) return;
  // Undoes the display's step: 3 opens link 2, while both 1 and 0 open link 0.
  const std::size_t i = countlocal > 0 ? static_cast<std::size_t>(countlocal - 1) : 0;
  if (i < record->link.size()) runtime().open_url(record->link[i]);
}

IRON_COMPONENT(JsonOffline);

}  // namespace game
