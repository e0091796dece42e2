// An alternative presenter with its own copy of the record, filled in one chain: background
// pictures (then the scroll panel), icons (then the icon panel), full-screen pictures.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/net/json_value.h"
#include "promo/promotion_records.h"

namespace game {

class CrossPromoDataCall : public iron::Component {
 public:
  /// The class-wide record and flags: this class's own copy, in the runtime's PromotionFetch;
  /// nothing else reads it.
  static FeedReader<PromotionRecord>& wide(iron::Runtime& runtime) { return promotion_fetch(runtime).chained; }

  /// Set in the scene, overridden by the "package_name" setting: the running game's identifier.
  std::string CurrentAppPackageName;
  /// Set in the scene, as for CallForData.
  iron::ObjRef CPShort;
  iron::ObjRef CrossPromotionScroller;
  iron::ObjRef JSONHandler;
  /// The parsed document the chain reads from.
  std::optional<iron::JsonValue> jsonvale;

  void on_first_frame() override;
  iron::Sequence FetchData();
  /// Parses `text`, leaves out the games that lack what the chain reads (a log line each), and
  /// starts the chain; false (logged) when it doesn't parse or has no title or list of games.
  bool Processjson(const std::string& text);
  /// The chain's steps, each starting the next.
  void ProcessDataForSlider();
  iron::Sequence ConvertPromoImagesToSprite();
  void ProcessDataForIcon();
  iron::Sequence ConvertIconImagesToSprite();
  void ProcessDataForIntersstitial();
  iron::Sequence ConvertInterstitialToSprite();

  static void declare(iron::Fields<CrossPromoDataCall>& f);

 private:
  void Present();
  /// The current record, made when there is none yet.
  std::shared_ptr<PromotionRecord> record();
  /// The document's games that the chain can use, the running one included.
  std::vector<iron::JsonValue> games_;
  /// Reads the games other than the running one into the record.
  template <class Read>
  void gather(Read read, bool log_each);
};

}  // namespace game
