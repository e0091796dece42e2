// What the promotion readers keep of a feed, and the promotion-fetch service that holds it for the
// whole run. Index i of every list of a record names the same game; the picture lists grow while
// their downloads run and end as long as their address lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/image/picture.h"
#include "platform/runtime.h"

namespace game {

/// The promoted games of the feed, the running game's own entry left out, in document order.
struct PromotionRecord {
  std::string title;
  std::vector<std::string> icon;      ///< icon addresses
  std::vector<std::string> GameName;  ///< display names
  std::vector<std::string> link;      ///< store pages, opened unchanged
  std::vector<iron::PictureRef> IconImages;         ///< from `icon`
  std::vector<iron::PictureRef> BackImages;         ///< from `BackImageLink`
  std::vector<iron::PictureRef> InterStitialImage;  ///< from `InterStitialLink`
  std::vector<std::string> BackImageLink;     ///< wide background images
  std::vector<std::string> InterStitialLink;  ///< full-screen images
};

/// The slider reader's share of the feed: the background images only.
struct SliderRecord {
  std::string title;
  std::vector<iron::PictureRef> BackImages;
  std::vector<std::string> BackImageLink;
};

/// The fixed promotion document as JsonOffline keeps it: every game, the running one included.
struct parseJSON1 {
  std::string title;
  std::vector<std::string> icon;
  std::vector<std::string> link;
  std::vector<iron::PictureRef> sprite;  ///< from `icon`
};

/// One reader class's class-wide share of the feed: its record and flags.
template <class Record>
struct FeedReader {
  /// Empty until a feed has been parsed in this run; replaced by each new parse.
  std::shared_ptr<Record> parseJSON;
  /// A feed was fetched and parsed in this run; never cleared.
  bool Fetched = false;
  /// Every full-screen picture is downloaded (for the readers that download them); the
  /// promotional interstitial waits for the main reader's.
  bool InterstitialAdsCP = false;
  /// A fetch of this reader class is under way; later presenters wait for it instead of fetching
  /// again, since a second parse would replace the record the first is filling.
  bool fetching = false;
};

/// The promotion-fetch service: what every reader class keeps of the feed, owned by the runtime
/// for the whole run and kept across scene loads, so one fetch per run serves every later screen.
struct PromotionFetch {
  /// CallForData's: the record every presenter and the promotional interstitial read.
  FeedReader<PromotionRecord> main;
  /// CallForData's "BannerAd", "Interstitial" and "Slider" of the running game's own entry;
  /// nothing consults them yet. A flag the feed gets wrong takes kFlagDefault.
  static constexpr int kFlagDefault = 1;
  int Banner = kFlagDefault;
  int interstitial = kFlagDefault;
  int slider = kFlagDefault;
  /// CrossPromoDataCall's own copy; nothing else reads it.
  FeedReader<PromotionRecord> chained;
  /// CallForSliderImages's.
  FeedReader<SliderRecord> slides;
};

inline PromotionFetch& promotion_fetch(iron::Runtime& runtime) { return runtime.run_wide<PromotionFetch>(); }

}  // namespace game
