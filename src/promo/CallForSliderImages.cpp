/*
 * Runs the same fetch, parse and download path as CallForData for a single list of pictures. Its
 * state is the separate slides reader, so a feed CallForData has fetched doesn't spare this class
 * its own fetch. Processjson starts CallConvertToSprite, which hands over to
 * ConvertToSpriteBackImage, and that download's callback shows the slider and enables its list
 * builder.
 */
#include "promo/CallForSliderImages.h"

#include "platform/log_text.h"
#include "platform/net/json_value.h"
#include "platform/runtime.h"
#include "platform/ui/visibility.h"
#include "promo/promotion_feed.h"

namespace game {

void CallForSliderImages::declare(iron::Fields<CallForSliderImages>& f) {
  IRON_FIELDS(f, CurrentAppPackageName, CrossPromotionSlider, JsonHandlerScript);
}

void CallForSliderImages::on_first_frame() {
  CurrentAppPackageName = promo::own_package_name(runtime(), CurrentAppPackageName);
  DataDone = false;
  start_sequence(promo::after_running_fetch(wide(runtime()).fetching, [this] { Present(); }));
}

void CallForSliderImages::Present() {
  // Fetched is set when the document has parsed, so the slider can open here while pictures are
  // still downloading.
  if (wide(runtime()).Fetched) {
    iron::set_shown(CrossPromotionSlider, true);
    promo::enable_list_builder(JsonHandlerScript);
  } else {
    start_sequence(FetchData());
  }
}

iron::Sequence CallForSliderImages::FetchData() {
  runtime().log("Fetching data");
  return promo::fetch_document(
      runtime(), promo::feed_url(runtime()), &wide(runtime()).fetching, [this] { iron::set_shown(CrossPromotionSlider, false); },
      [this](const std::string& body) {
        if (Processjson(body)) wide(runtime()).Fetched = true;
      });
}

bool CallForSliderImages::Processjson(const std::string& text) {
  runtime().log("Process Data");
  try {
    const iron::JsonValue document = iron::JsonValue::parse(text);
    auto record = std::make_shared<SliderRecord>();
    record->title = promo::feed_text(document["title"]);
    wide(runtime()).parseJSON = record;
    // Only the image key is asked for, so a game without an icon or link still reaches the slider,
    // though CallForData leaves it out.
    for (const iron::JsonValue& game : promo::usable_games(runtime(), document["games"], &CurrentAppPackageName, {"image"})) {
      if (game["packagename"].text() == CurrentAppPackageName) {
        runtime().log("Skip Data");
        continue;
      }
      runtime().log("ADD Data");
      record->BackImageLink.push_back(game["image"].text());
    }
  } catch (const iron::JsonError& e) {
    runtime().log(std::string("ERROR: ") + iron::excerpt(e.what()));
    return false;
  }
  // Reached only after the whole list was read; a throw in the loop returns false above, and no
  // download starts.
  DataDone = true;
  start_sequence(CallConvertToSprite());
  return true;
}

// Checks the flag before waiting, so when started from Processjson it goes straight on to the
// download.
iron::Sequence CallForSliderImages::CallConvertToSprite() {
  runtime().log("ConvertTospriteCall");
  while (!DataDone) co_await iron::wait_seconds(0);
  start_sequence(ConvertToSpriteBackImage());
}

iron::Sequence CallForSliderImages::ConvertToSpriteBackImage() {
  runtime().log("ConvertTospriteBackImage");
  return promo::download_pictures(runtime(), wide(runtime()).parseJSON, &SliderRecord::BackImageLink,
                                  &SliderRecord::BackImageLink, &SliderRecord::BackImages,
                                  promo::PictureOptions(0.0f, [this] {
                                    runtime().log("Scroller Turn on");
                                    iron::set_shown(CrossPromotionSlider, true);
                                    promo::enable_list_builder(JsonHandlerScript);
                                  }));
}

IRON_COMPONENT(CallForSliderImages);

}  // namespace game
