/*
 * Loads the promoted pictures one kind at a time. Processjson parses once and keeps the usable
 * games in games_; each step then gathers addresses from them into the record and starts a
 * download, whose completion callback begins the next step. The order is backgrounds, icons,
 * full-screen pictures, so games_ must stay as it is until the last gather. Fetched is set once
 * the first step has been started, not when the chain ends.
 */
#include "promo/CrossPromoDataCall.h"

#include "platform/log_text.h"
#include "platform/runtime.h"
#include "platform/ui/visibility.h"
#include "promo/promotion_feed.h"

namespace game {

void CrossPromoDataCall::declare(iron::Fields<CrossPromoDataCall>& f) {
  IRON_FIELDS(f, CurrentAppPackageName, CPShort, CrossPromotionScroller, JSONHandler);
}

void CrossPromoDataCall::on_first_frame() {
  CurrentAppPackageName = promo::own_package_name(runtime(), CurrentAppPackageName);
  start_sequence(promo::after_running_fetch(wide(runtime()).fetching, [this] { Present(); }));
  // Either way the lists start empty here; the parse of a fetch fills these.
  auto fresh = std::make_shared<PromotionRecord>();
  std::shared_ptr<PromotionRecord>& kept = wide(runtime()).parseJSON;
  // A Present that finds Fetched set parses nothing, so the title has to be carried over here.
  if (kept) fresh->title = kept->title;
  // Swapped for a new object, not cleared, so a download still holding the old record keeps its
  // lists.
  kept = fresh;
}

std::shared_ptr<PromotionRecord> CrossPromoDataCall::record() {
  std::shared_ptr<PromotionRecord>& kept = wide(runtime()).parseJSON;
  if (!kept) kept = std::make_shared<PromotionRecord>();
  return kept;
}

void CrossPromoDataCall::Present() {
  if (wide(runtime()).Fetched) {
    promo::show_panels(CPShort, CrossPromotionScroller, JSONHandler);
  } else {
    start_sequence(FetchData());
  }
}

iron::Sequence CrossPromoDataCall::FetchData() {
  return promo::fetch_document(
      runtime(), promo::feed_url(runtime()), &wide(runtime()).fetching,
      [this] { promo::hide_panels(CPShort, CrossPromotionScroller); },
      [this](const std::string& body) {
        if (Processjson(body)) wide(runtime()).Fetched = true;
      });
}

bool CrossPromoDataCall::Processjson(const std::string& text) {
  try {
    jsonvale = iron::JsonValue::parse(text);
    // Writes into the record that on_first_frame put in place; the gathers only append, so they
    // count on its lists being empty.
    record()->title = promo::feed_text((*jsonvale)["title"]);
    // The later steps read these keys from download callbacks, outside this try, so a game lacking
    // one has to be dropped now.
    games_ = promo::usable_games(runtime(), (*jsonvale)["games"], &CurrentAppPackageName,
                                 {"image", "linkofgame", "icon", "fullimage", "GameName"});
  } catch (const iron::JsonError& e) {
    runtime().log(std::string("ERROR: ") + iron::excerpt(e.what()));
    return false;
  }
  ProcessDataForSlider();
  return true;
}

// Calls read for the games other than the running one, in the order of games_: with A, the running
// game and B, each pass appends A then B, so index 1 is B in the lists it fills.
template <class Read>
void CrossPromoDataCall::gather(Read read, bool log_each) {
  const std::shared_ptr<PromotionRecord> into = record();
  for (const iron::JsonValue& game : games_) {
    const bool own = game["packagename"].text() == CurrentAppPackageName;
    if (log_each) runtime().log(own ? "Skip Data" : "ADD Data");
    if (!own) read(*into, game);
  }
}

void CrossPromoDataCall::ProcessDataForSlider() {
  gather(
      [](PromotionRecord& r, const iron::JsonValue& game) {
        r.BackImageLink.push_back(game["image"].text());
        // Gathered a step early: the icon download takes link as its bound, so it needs one link
        // per icon by then.
        r.link.push_back(game["linkofgame"].text());
      },
      false);
  start_sequence(ConvertPromoImagesToSprite());
}

iron::Sequence CrossPromoDataCall::ConvertPromoImagesToSprite() {
  const std::shared_ptr<PromotionRecord> into = record();
  // Holds the record itself, so it lists this download's pictures even if the class-wide record is
  // replaced meanwhile. A 512 by 256 picture and a missing one give "BackImages: 512x256 none".
  const auto log_list = [this, into](std::size_t) {
    std::string line = "BackImages:";
    for (const iron::PictureRef& p : into->BackImages)
      line += p ? " " + std::to_string(static_cast<int>(p->width)) + "x" + std::to_string(static_cast<int>(p->height))
                : " none";
    runtime().log(line);
  };
  return promo::download_pictures(runtime(), into, &PromotionRecord::BackImageLink,
                                  &PromotionRecord::BackImageLink, &PromotionRecord::BackImages,
                                  promo::PictureOptions(
                                      0.0f,
                                      [this] {
                                        iron::set_shown(CrossPromotionScroller, true);
                                        promo::enable_list_builder(JSONHandler);
                                        ProcessDataForIcon();
                                      },
                                      0.0, log_list));
}

void CrossPromoDataCall::ProcessDataForIcon() {
  gather([](PromotionRecord& r, const iron::JsonValue& game) { r.icon.push_back(game["icon"].text()); }, false);
  start_sequence(ConvertIconImagesToSprite());
}

iron::Sequence CrossPromoDataCall::ConvertIconImagesToSprite() {
  return promo::download_pictures(runtime(), record(), &PromotionRecord::icon, &PromotionRecord::link,
                                  &PromotionRecord::IconImages, promo::PictureOptions(0.0f, [this] {
                                    iron::set_shown(CPShort, true);
                                    ProcessDataForIntersstitial();
                                  }).as_icons());
}

void CrossPromoDataCall::ProcessDataForIntersstitial() {
  // Only this pass logs, so a game gets one line although it is read three times.
  gather(
      [](PromotionRecord& r, const iron::JsonValue& game) {
        r.InterStitialLink.push_back(game["fullimage"].text());
        r.GameName.push_back(promo::feed_text(game["GameName"]));
      },
      true);
  start_sequence(ConvertInterstitialToSprite());
}

iron::Sequence CrossPromoDataCall::ConvertInterstitialToSprite() {
  runtime().log("ConvertTospriteBackImage");
  // Raises the flag in this class's own reader; CallForData's InterstitialAdsCP stays as it was.
  return promo::download_pictures(runtime(), record(), &PromotionRecord::InterStitialLink,
                                  &PromotionRecord::InterStitialLink, &PromotionRecord::InterStitialImage,
                                  promo::PictureOptions(0.0f, [&reader = wide(runtime())] { reader.InterstitialAdsCP = true; }));
}

IRON_COMPONENT(CrossPromoDataCall);

}  // namespace game
