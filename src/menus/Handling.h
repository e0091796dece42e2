// The main menu: coin balance, the start-up loading bar (first visit of a run only), the sound
// toggle, rating and quitting, the publisher's page, and the way into the game.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/runtime.h"
#include "platform/ui/widgets.h"

namespace game {

/// Every reference the scene sets may be left empty: the step that uses it is then skipped.
class Handling : public iron::Component {
 public:
  /// Panel asking for a rating before leaving; inactive in the scene.
  iron::ObjRef rate_exit_canvas;
  /// Panel confirming the quit; inactive in the scene.
  iron::ObjRef exit_canvas;
  /// The sound toggle: true = sound on. True with every new menu, whatever the volume is.
  bool vloume = true;
  iron::ObjRef VolumeOn;
  iron::ObjRef VolumeOff;
  /// The menu's promotion panel.
  iron::ObjRef CP_Pannel;
  /// Cover behind the start-up loading bar.
  iron::ObjRef b_g_img;
  /// The start-up loading bar; the scene fills it, this menu only reads the fill.
  iron::Ref<iron::Image> loading_img;
  /// The class-wide value: one per run, owned by the runtime and kept across scene loads.
  struct Wide {
    /// True until the loading bar has filled once in this run.
    bool need_bar = true;
  };
  static Wide& wide(iron::Runtime& runtime) { return runtime.run_wide<Wide>(); }
  /// Coin balance, set on the first frame only.
  iron::Ref<iron::Text> Score;

  /// Keeps the screen awake for the rest of the run and shows the balance.
  void on_first_frame() override;
  /// Hides cover and bar in the frame the bar reads exactly full, and at once on later visits.
  void on_frame() override;

  // Buttons.
  void play();
  void rate_exit();
  /// Stores "rated" = 1 and opens the game's store page (setting "store_url"); the game goes on.
  void rate_yes();
  void rate_no_exit();
  void exit_yes();
  void exit_no();
  /// Opens the publisher's store page (setting "publisher_url").
  void moreapps();
  void hide_CP_Pannel();
  /// Sound off (volume 0) when the toggle reads on, else full volume; then flips the toggle.
  void VolumeHandler();

  static void declare(iron::Fields<Handling>& f);
};

}  // namespace game
