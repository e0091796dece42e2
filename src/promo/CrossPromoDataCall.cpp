#include "promo/CrossPromoDataCall.h"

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
  if (kept) fresh->title = kept->title;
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
    record()->title = (*jsonvale)["title"].text();
  } catch (const iron::JsonError& e) {
    runtime().log(std::string("ERROR: ") + e.what());
    return false;
  }
  return ProcessDataForSlider();
}

template <class Read>
bool CrossPromoDataCall::gather(Read read, bool log_each) {
  if (!jsonvale) return false;
  const std::shared_ptr<PromotionRecord> into = record();
  try {
    const iron::JsonValue games = (*jsonvale)["games"];
    for (std::size_t i = 0; i < games.size(); ++i) {
      const iron::JsonValue game = games[i];
      const bool own = game["packagename"].text() == CurrentAppPackageName;
      if (log_each) runtime().log(own ? "Skip Data" : "ADD Data");
      if (!own) read(*into, game);
    }
    return true;
  } catch (const iron::JsonError& e) {
    runtime().log(std::string("ERROR: ") + e.what());
    return false;
  }
}

bool CrossPromoDataCall::ProcessDataForSlider() {
  const bool gathered = gather(
      [](PromotionRecord& r, const iron::JsonValue& game) {
        std::string image = game["image"].text();
        std::string link = game["linkofgame"].text();
        r.BackImageLink.push_back(std::move(image));
        r.link.push_back(std::move(link));
      },
      false);
  if (gathered) start_sequence(ConvertPromoImagesToSprite());
  return gathered;
}

iron::Sequence CrossPromoDataCall::ConvertPromoImagesToSprite() {
  const std::shared_ptr<PromotionRecord> into = record();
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
  if (gather([](PromotionRecord& r, const iron::JsonValue& game) { r.icon.push_back(game["icon"].text()); }, false))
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
  const bool gathered = gather(
      [](PromotionRecord& r, const iron::JsonValue& game) {
        std::string full = game["fullimage"].text();
        std::string name = game["GameName"].text();
        r.InterStitialLink.push_back(std::move(full));
        r.GameName.push_back(std::move(name));
      },
      true);
  if (gathered) start_sequence(ConvertInterstitialToSprite());
}

iron::Sequence CrossPromoDataCall::ConvertInterstitialToSprite() {
  runtime().log("ConvertTospriteBackImage");
  return promo::download_pictures(runtime(), record(), &PromotionRecord::InterStitialLink,
                                  &PromotionRecord::InterStitialLink, &PromotionRecord::InterStitialImage,
                                  promo::PictureOptions(0.0f, [&reader = wide(runtime())] { reader.InterstitialAdsCP = true; }));
}

IRON_COMPONENT(CrossPromoDataCall);

}  // namespace game
