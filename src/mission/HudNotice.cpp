/*
 * Pairs each notice with a game-time deadline that the frame step checks, so a new line simply
 * overwrites the old one and its deadline.
 */
#include "mission/HudNotice.h"

#include "platform/runtime.h"
#include "platform/ui/widgets.h"

namespace game {

void HudNotice::show(const std::string& line) {
  if (auto* text = object().get<iron::Text>()) {
    text->text = line;
    text->set_enabled(!line.empty());  // its backdrop shows only with words on it
  }
  clear_at_ = runtime().clock().game_time() + seconds;
}

void HudNotice::on_frame() {
  // A negative deadline means idle; resetting it below makes the clearing run once per notice.
  if (clear_at_ < 0 || runtime().clock().game_time() < clear_at_) return;
  clear_at_ = -1.0;
  if (auto* text = object().get<iron::Text>()) {
    text->text.clear();
    text->set_enabled(false);
  }
}

IRON_COMPONENT(HudNotice);

}  // namespace game
