/*
 * Each button handler acts at once on a panel, the store, the volume or the scene, so no handler
 * waits on another. The frame step only takes the start-up cover away. `vloume` lives as long as
 * this component, while `need_bar` lasts the run, so a later menu opens without the bar.
 */
#include "menus/Handling.h"

#include <string>

#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "platform/ui/visibility.h"

namespace game {

namespace {
constexpr int kNeverSleep = -1;
}  // namespace

void Handling::declare(iron::Fields<Handling>& f) {
  IRON_FIELDS(f, rate_exit_canvas, exit_canvas, VolumeOn, VolumeOff, CP_Pannel, b_g_img, loading_img,
      Score);
  IRON_OPS(f, play, rate_exit, rate_yes, rate_no_exit, exit_yes, exit_no, moreapps, hide_CP_Pannel,
      VolumeHandler);
}

void Handling::on_first_frame() {
  runtime().set_screen_sleep_timeout(kNeverSleep);
  if (Score) Score->text = std::to_string(runtime().store().get_int("Score", 0));
}

void Handling::on_frame() {
  const iron::ObjRef bar = loading_img ? loading_img->object().ref() : iron::ObjRef();
  // A reference, not a copy: clearing it below changes the run-wide value that the next menu
  // reads.
  bool& need_bar = wide(runtime()).need_bar;
  // The exact comparison works because the bar's fill ends at exactly 1; at 0.99 the cover still
  // stays up.
  if (loading_img && loading_img->fill() == 1.0f && need_bar) {
    iron::set_shown({b_g_img, bar}, false);
    need_bar = false;
  } else if (!need_bar) {
    iron::set_shown({b_g_img, bar}, false);
  }
}

void Handling::play() { runtime().load_scene("InappScene"); }

void Handling::rate_exit() { iron::set_shown({rate_exit_canvas}, true); }

void Handling::rate_yes() {
  iron::set_shown({rate_exit_canvas}, false);
  runtime().store().set_int("rated", 1);
  runtime().open_url(runtime().setting("store_url"));
}

void Handling::rate_no_exit() {
  iron::set_shown({rate_exit_canvas}, false);
  iron::set_shown({exit_canvas}, true);
}

void Handling::exit_yes() { runtime().quit(); }

void Handling::exit_no() { iron::set_shown({exit_canvas}, false); }

void Handling::moreapps() { runtime().open_url(runtime().setting("publisher_url")); }

void Handling::hide_CP_Pannel() { iron::set_shown({CP_Pannel}, false); }

// The calls read the old value, so the flip comes last: from true, `VolumeOff` is shown, the
// volume goes to 0 and `vloume` ends false.
void Handling::VolumeHandler() {
  iron::set_shown({VolumeOff}, vloume);
  iron::set_shown({VolumeOn}, !vloume);
  runtime().set_listener_volume(vloume ? 0.0f : 1.0f);
  vloume = !vloume;
}

IRON_COMPONENT(Handling);

}  // namespace game
