// The hero selection screen with its coin shop: browse the heroes one at a time, buy one with
// coins, pick one to play. Ownership and the balance live only in the settings store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ui/widgets.h"

namespace game {

/// The per-hero lists are in one order (the order of every hero list in the play scene); entries
/// missing from the shorter lists are skipped, as are references the scene leaves empty.
class inapppurchase : public iron::Component {
 public:
  /// The heroes; an entry's object name makes its ownership key "item<name>". Only the displayed
  /// one is active.
  std::vector<iron::ObjRef> items;
  /// The car form beside each hero.
  std::vector<iron::ObjRef> Car;
  /// Animation state played on a hero when it is displayed.
  std::vector<std::string> Animations;
  /// Price of each hero in coins.
  std::vector<int> Prices;
  /// The displayed hero's price, or "SELECT" when it is owned.
  iron::Ref<iron::Text> price;
  /// The coin balance, refreshed every frame.
  iron::Ref<iron::Text> TotalCoins;
  iron::ObjRef BuyButton;
  iron::ObjRef PlayButton;
  /// Settings key of the balance `Buy` checks and debits ("Score").
  std::string PlayerPreference;
  /// Shown when the balance is too small; offers a rewarded video.
  iron::ObjRef Buy_canvas;
  /// Scene `Play` loads.
  std::string SceneName;
  /// Index of the displayed hero.
  int currentItem = 0;
  /// Index of the hero last bought in this visit; 0 until a purchase.
  int BuyItem = 0;
  /// Lock picture, shown while the displayed hero is not owned.
  iron::ObjRef Lockk;

  /// Shows hero 0, owned from now on.
  void on_first_frame() override;
  /// The balance text, and the lock exactly while `price` is not "SELECT".
  void on_after_frame() override;

  // Buttons. Browsing stops at either end.
  void NextItem();
  void PreviousItem();
  /// Pays the displayed hero's price when the balance covers it, else shows `Buy_canvas`.
  void Buy();
  /// Video ad, then the displayed hero (if owned, else the one last bought) is stored for play.
  void Play();
  void WatchVideo();
  void HideBuy();
  /// Rewarded video, then the whole store is wiped and the screen rebuilt as on a first visit, so
  /// a hero the wipe took away is neither shown as owned nor played.
  void Reset();
  void back();

  static void declare(iron::Fields<inapppurchase>& f);

 private:
  /// As a visit starts (and after a reset): hero 0 owned, and the hero in play on display, or hero
  /// 0 when that one is not owned.
  void show_hero_in_play();
  void show_item(int k, int j);
  void animate(int k);
  bool owned(int k) const;
  std::string key(int k) const;
};

}  // namespace game
