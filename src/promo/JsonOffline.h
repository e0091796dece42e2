// A promotion button fed by the fixed promotion document instead of the feed: when the internet
// is reachable it downloads every game's icon (the running game's own included) and, 3 s after
// the last, shows one of them on the object tagged "CPButton".
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/fields.h"
#include "promo/promotion_records.h"

namespace game {

class JsonOffline : public iron::Component {
 public:
  /// Index of the icon being downloaded; 0 unless the scene sets it.
  int count = 0;
  /// Index of the next icon to show; 0 unless the scene sets it.
  int countlocal = 0;
  /// This object's record; empty until a document has been parsed.
  std::shared_ptr<parseJSON1> parsejson;
  /// The fetch has been started.
  bool DataLoaded = false;

  void on_first_frame() override;
  /// Waits 1 s, then fetches the fixed document.
  iron::Sequence getData();
  /// Parses `text` into a new record and starts the icon downloads; false (logged) when the
  /// document doesn't parse or lacks a key.
  bool Processjson(const std::string& text);
  /// Downloads the icons, 0.5 s apart, then starts the display step.
  iron::Sequence loadCrossPromotion();
  /// Button: opens the link of the icon on show; nothing while the record holds no link.
  void CrossPromotionClick();

  static void declare(iron::Fields<JsonOffline>& f);

 private:
  iron::Sequence CheckAgainLater();
  iron::Sequence ShowIcon();
  void StartFetch();
};

}  // namespace game
