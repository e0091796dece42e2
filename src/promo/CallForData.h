// The main promotion reader and presenter: fetches the feed once per run, keeps the promoted
// games in the class-wide record, downloads their icons, backgrounds and full-screen pictures,
// and switches on the icon panel and the scroll panel as their pictures are complete.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/net/json_value.h"
#include "promo/promotion_records.h"

namespace game {

class CallForData : public iron::Component {
 public:
  /// The class-wide record and flags (`parseJSON`, `Fetched`, `InterstitialAdsCP`): the one set
  /// every presenter and the promotional interstitial read, in the runtime's PromotionFetch.
  static FeedReader<PromotionRecord>& wide(iron::Runtime& runtime) { return promotion_fetch(runtime).main; }

  /// The last parsed document.
  std::optional<iron::JsonValue> jsonvale;
  /// Set in the scene, overridden by the "package_name" setting: the running game's store
  /// package identifier, whose feed entry is left out (exact, case-sensitive match).
  std::string CurrentAppPackageName;
  bool IconImagesDone = false;
  bool BackImagesDone = false;
  bool InterstitialImagesDone = false;
  /// Set in the scene: the icon panel, the scroll panel, and the object carrying the (disabled)
  /// JsonScrollHandler that fills the scroll panel.
  iron::ObjRef CPShort;
  iron::ObjRef CrossPromotionScroller;
  iron::ObjRef JSONHandler;

  void on_first_frame() override;

  /// Fetches the feed and parses it; on an error logs it and deactivates both panels.
  iron::Sequence FetchData();
  /// Parses `text` into a new record and starts the three picture downloads; false (logged)
  /// when the document doesn't parse, lacks a key or has a flag that is no integer.
  bool Processjson(const std::string& text);
  iron::Sequence ConvertToSprite();
  iron::Sequence ConvertToSpriteBackImage();
  iron::Sequence ConvertToSpriteInterstitial();
  iron::Sequence CallIconConvertToSprite();
  iron::Sequence CallConvertToSprite();
  iron::Sequence CallFullScreenConvertToSprite();
  /// Button: hides the scroll panel.
  void hidePanel();

  static void declare(iron::Fields<CallForData>& f);

 private:
  void Present();
  iron::Sequence WaitThenStart(const bool& ready, iron::Sequence (CallForData::*conversion)());
};

}  // namespace game
