// The slider presenter: its own fetch of the feed, keeping only the background pictures, and a
// slider panel switched on with its list builder once those are downloaded.
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/fields.h"
#include "promo/promotion_records.h"

namespace game {

class CallForSliderImages : public iron::Component {
 public:
  /// The class-wide record and flags, in the runtime's PromotionFetch.
  static FeedReader<SliderRecord>& wide(iron::Runtime& runtime) { return promotion_fetch(runtime).slides; }

  /// Set in the scene, overridden by the "package_name" setting: the running game's identifier.
  std::string CurrentAppPackageName;
  /// Set in the scene: the slider panel and the object carrying its JsonScrollHandler.
  iron::ObjRef CrossPromotionSlider;
  iron::ObjRef JsonHandlerScript;
  /// The background addresses are gathered.
  bool DataDone = false;

  void on_first_frame() override;
  iron::Sequence FetchData();
  /// Parses `text` into a new record; false (logged) when it doesn't parse or lacks a key.
  bool Processjson(const std::string& text);
  iron::Sequence CallConvertToSprite();
  iron::Sequence ConvertToSpriteBackImage();

  static void declare(iron::Fields<CallForSliderImages>& f);

 private:
  void Present();
};

}  // namespace game
