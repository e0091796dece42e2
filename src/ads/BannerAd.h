// The top banner placement. For now only its class-wide flag, which the ways back to a menu clear.
#pragma once

#include "platform/class_wide.h"

namespace game {

class BannerAd {
 public:
  /// True at start; once false no further banner is requested.
  static inline iron::ClassWide<bool> showBanner{true};
};

}  // namespace game
