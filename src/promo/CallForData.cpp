/*
 * Takes the promotion feed from download to visible panels. After any running fetch, Present
 * either shows the panels from the shared record or starts FetchData, whose body goes to
 * Processjson. That fills a new record in three passes and starts a download after each; the
 * downloads don't wait for one another, and each has its own completion callback, for the icon
 * panel, the scroll panel with its list builder, or the interstitial flag. Fetched means the
 * document parsed, not that its pictures have arrived.
 */
#include "promo/CallForData.h"

#include "platform/log_text.h"
#include "platform/runtime.h"
#include "platform/ui/visibility.h"
#include "promo/promotion_feed.h"

namespace game {

void CallForData::declare(iron::Fields<CallForData>& f) {
  IRON_FIELDS(f, CurrentAppPackageName, CPShort, CrossPromotionScroller, JSONHandler);
  IRON_OPS(f, hidePanel);
}

void CallForData::on_first_frame() {
  CurrentAppPackageName = promo::own_package_name(runtime(), CurrentAppPackageName);
  // Present reads Fetched only when it is called back, so a fetch already under way can settle the
  // flag first.
  start_sequence(promo::after_running_fetch(wide(runtime()).fetching, [this] { Present(); }));
}

void CallForData::Present() {
  if (wide(runtime()).Fetched) {
    // The record of this run is shown at once, whatever of it is downloaded by now.
    promo::show_panels(CPShort, CrossPromotionScroller, JSONHandler);
  } else {
    start_sequence(FetchData());
  }
}

iron::Sequence CallForData::FetchData() {
  runtime().log("Fetching data");
  return promo::fetch_document(
      runtime(), promo::feed_url(runtime()), &wide(runtime()).fetching,
      [this] { promo::hide_panels(CPShort, CrossPromotionScroller); },
      [this](const std::string& body) {
        // A document that fails to parse leaves Fetched unset, so the next presenter of this class
        // to start fetches again.
        if (Processjson(body)) wide(runtime()).Fetched = true;
      });
}

bool CallForData::Processjson(const std::string& text) {
  runtime().log("Process Data");
  try {
    jsonvale = iron::JsonValue::parse(text);
    auto record = std::make_shared<PromotionRecord>();
    record->title = promo::feed_text((*jsonvale)["title"]);
    // Bad text above this line leaves the previous record in place; a failure below it leaves this
    // new one, with whatever was gathered by then.
    wide(runtime()).parseJSON = record;
    // These are the keys the passes below read from promoted games; a new read needs its key here
    // as well.
    const std::vector<iron::JsonValue> games =
        promo::usable_games(runtime(), (*jsonvale)["games"], &CurrentAppPackageName,
                            {"icon", "linkofgame", "image", "fullimage", "GameName"});
    // Logs on each call, and all three passes call it per game: four usable games give twelve
    // lines.
    const auto own = [&](const iron::JsonValue& game) {
      const bool is_own = game["packagename"].text() == CurrentAppPackageName;
      runtime().log(is_own ? "Skip Data" : "ADD Data");
      return is_own;
    };

    for (const iron::JsonValue& game : games) {
      if (own(game)) {
        PromotionFetch& fetch = promotion_fetch(runtime());
        fetch.Banner = promo::own_flag(runtime(), game, "BannerAd", PromotionFetch::kFlagDefault);
        fetch.interstitial = promo::own_flag(runtime(), game, "Interstitial", PromotionFetch::kFlagDefault);
        fetch.slider = promo::own_flag(runtime(), game, "Slider", PromotionFetch::kFlagDefault);
      } else {
        // The passes walk the same list and skip the same entry, so an index means one game across
        // the lists: with A, the running game and B, index 1 is B in icon, link, BackImageLink,
        // InterStitialLink and GameName.
        record->icon.push_back(game["icon"].text());
        record->link.push_back(game["linkofgame"].text());
      }
    }
    IconImagesDone = true;
    start_sequence(CallIconConvertToSprite());

    for (const iron::JsonValue& game : games)
      if (!own(game)) record->BackImageLink.push_back(game["image"].text());
    BackImagesDone = true;
    start_sequence(CallConvertToSprite());

    for (const iron::JsonValue& game : games) {
      if (own(game)) continue;
      record->InterStitialLink.push_back(game["fullimage"].text());
      record->GameName.push_back(promo::feed_text(game["GameName"]));
    }
    InterstitialImagesDone = true;
    start_sequence(CallFullScreenConvertToSprite());
    return true;
  } catch (const iron::JsonError& e) {
    runtime().log(std::string("ERROR: ") + iron::excerpt(e.what()));
    return false;
  }
}

// The flag is taken by reference to a member so that the loop sees it change between waits; a
// temporary would be gone after the first suspension. The conversion runs as a sequence of its
// own, and this one ends once it is started.
iron::Sequence CallForData::WaitThenStart(const bool& ready, iron::Sequence (CallForData::*conversion)()) {
  runtime().log("ConvertTospriteCall");
  while (!ready) co_await iron::wait_seconds(0);
  start_sequence((this->*conversion)());
}

iron::Sequence CallForData::CallIconConvertToSprite() {
  return WaitThenStart(IconImagesDone, &CallForData::ConvertToSprite);
}
iron::Sequence CallForData::CallConvertToSprite() {
  return WaitThenStart(BackImagesDone, &CallForData::ConvertToSpriteBackImage);
}
iron::Sequence CallForData::CallFullScreenConvertToSprite() {
  return WaitThenStart(InterstitialImagesDone, &CallForData::ConvertToSpriteInterstitial);
}

iron::Sequence CallForData::ConvertToSprite() {
  runtime().log("ConvertTosprite");
  // Bounded by the links, which always count as many as the icons.
  return promo::download_pictures(runtime(), wide(runtime()).parseJSON, &PromotionRecord::icon, &PromotionRecord::link,
                                  &PromotionRecord::IconImages,
                                  promo::PictureOptions(0.5f, [this] { iron::set_shown(CPShort, true); }).as_icons());
}

iron::Sequence CallForData::ConvertToSpriteBackImage() {
  runtime().log("ConvertTospriteBackImage");
  return promo::download_pictures(runtime(), wide(runtime()).parseJSON, &PromotionRecord::BackImageLink,
                                  &PromotionRecord::BackImageLink, &PromotionRecord::BackImages,
                                  promo::PictureOptions(0.5f, [this] {
                                    runtime().log("Scroller Turn on");
                                    iron::set_shown(CrossPromotionScroller, true);
                                    promo::enable_list_builder(JSONHandler);
                                  }));
}

iron::Sequence CallForData::ConvertToSpriteInterstitial() {
  runtime().log("ConvertTospriteBackImage");
  // The callback captures the shared reader, not this component, so that reader has to stay in
  // place until the download ends.
  return promo::download_pictures(runtime(), wide(runtime()).parseJSON, &PromotionRecord::InterStitialLink,
                                  &PromotionRecord::InterStitialLink, &PromotionRecord::InterStitialImage,
                                  promo::PictureOptions(0.5f, [&reader = wide(runtime())] { reader.InterstitialAdsCP = true; }));
}

void CallForData::hidePanel() { iron::set_shown(CrossPromotionScroller, false); }

IRON_COMPONENT(CallForData);

}  // namespace game
