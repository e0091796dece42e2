/*
 * Polls the store for a failure notice and counts down to hiding the line; the object is built at
 * the first failure, then reused.
 */
#include "platform/ui/save_notice.h"

#include "platform/scene.h"
#include "platform/settings_store.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace iron {

void SaveNotice::pump() {
  if (runtime_.store().take_failure_notice()) {
    notice().set_active(true);
    // Another failure while the line shows restarts the full six seconds.
    seconds_left_ = kSeconds;
  } else if (seconds_left_ > 0) {
    // Real time: a paused game still lets the line go.
    seconds_left_ -= runtime_.clock().real_delta();
    if (seconds_left_ <= 0 && notice_) notice_->set_active(false);
  }
}

SceneObject& SaveNotice::notice() {
  if (notice_) return *notice_;
  Scene& scene = runtime_.scene();
  SceneObject& o = scene.create("save_notice");
  scene.keep_across_loads(o);
  auto& rect = o.add<UiRect>();
  rect.anchor = "bottom";
  // Negative is up: on a 720-high area the line spans 574 to 630.
  rect.y = -90;
  rect.width = 900;
  rect.height = 56;
  rect.colour = {0.55f, 0.12f, 0.1f};
  rect.opacity = 0.92f;
  rect.font_size = 26;
  rect.layer = 2;  // over advertisements too
  o.add<Text>().text = kText;
  notice_ = o.ref();
  return o;
}

}  // namespace iron
