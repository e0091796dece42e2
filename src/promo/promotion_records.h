// What the promotion readers keep of a feed. Index i of every list of a record names the same
// game; the picture lists grow while their downloads run and end as long as their address lists.
#pragma once

#include <string>
#include <vector>

#include "platform/image/picture.h"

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

}  // namespace game
