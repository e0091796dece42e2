/*
 * Shows one hero at a time and keeps the price text, buttons and lock in step with what the store
 * says is owned. Browsing moves `currentItem` and hands the old and new index to show_item, which
 * redraws the display. The price text doubles as state: the lock is derived from it after each
 * frame, so no button handler touches the lock. Play passes the choice on through
 * "CurrentItemInPlay", which also decides the hero shown on the next visit.
 */
#include "menus/inapppurchase.h"

#include "ads/BannerAd.h"
#include "ads/ad_requests.h"
#include "platform/animation/animator.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "platform/ui/visibility.h"

namespace game {

namespace {
constexpr const char* kOwned = "SELECT";

// Null when the index is out of range, which lets the per-hero lists differ in length. The pointer
// goes into the list itself, so it holds only while the list is not resized.
template <class T>
const T* at(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

iron::ObjRef object_at(const std::vector<iron::ObjRef>& list, int index) {
  const iron::ObjRef* o = at(list, index);
  return o ? *o : iron::ObjRef();
}
}  // namespace

void inapppurchase::declare(iron::Fields<inapppurchase>& f) {
  IRON_FIELDS(f, items, Car, Animations, Prices, price, TotalCoins, BuyButton, PlayButton,
      PlayerPreference, Buy_canvas, SceneName, Lockk);
  IRON_OPS(f, NextItem, PreviousItem, Buy, Play, WatchVideo, HideBuy, Reset, back);
}

// Empty when the entry is missing or unset; callers test for that before using the store, so no
// entry is written under an empty key.
std::string inapppurchase::key(int k) const {
  const iron::ObjRef* item = at(items, k);
  return item && *item ? "item" + (*item)->name() : std::string();
}

bool inapppurchase::owned(int k) const {
  const std::string name = key(k);
  return !name.empty() && runtime().store().get_int(name, 0) != 0;
}

void inapppurchase::animate(int k) {
  const iron::ObjRef* hero = at(items, k);
  const std::string* state = at(Animations, k);
  if (!hero || !*hero || !state) return;
  if (auto* animator = (*hero)->get<iron::Animator>()) animator->play(*state);
}

void inapppurchase::on_first_frame() { show_hero_in_play(); }

void inapppurchase::show_hero_in_play() {
  // Hero 0 is granted on every visit, so a player with an empty store always has one hero to play.
  if (const std::string first = key(0); !first.empty()) runtime().store().set_int(first, 1);
  // The shop opens on the hero in play, so PLAY straight away keeps it; one not owned (a store
  // edited by hand) or out of the list gives the first.
  const int in_play = runtime().store().get_int("CurrentItemInPlay", 0);
  currentItem = in_play >= 0 && in_play < static_cast<int>(items.size()) && owned(in_play) ? in_play : 0;
  iron::set_shown(object_at(items, currentItem), true);
  iron::set_shown(object_at(Car, currentItem), true);
  if (price) price->text = kOwned;
  iron::set_shown(BuyButton, false);
  animate(currentItem);
}

void inapppurchase::on_after_frame() {
  if (TotalCoins) TotalCoins->text = std::to_string(runtime().store().get_int("Score", 0));
  // Compares the text's content, so any other text, even an empty one, shows the lock; without a
  // price text the lock is hidden.
  iron::set_shown(Lockk, price && price->text != kOwned);
}

// `k` is the hero to show and `j` the one to hide. Hiding comes first, so an object listed at both
// places still ends up shown.
void inapppurchase::show_item(int k, int j) {
  const bool is_owned = owned(k);
  iron::set_shown(object_at(items, j), false);
  iron::set_shown(object_at(Car, j), false);
  iron::set_shown(object_at(items, k), true);
  iron::set_shown(object_at(Car, k), true);
  animate(k);
  iron::set_shown(PlayButton, is_owned);
  iron::set_shown(BuyButton, !is_owned);
  if (!price) return;
  const int* cost = at(Prices, k);
  // A hero that is not owned and has no price entry gets an empty text, which still differs from
  // "SELECT" and so keeps the lock up.
  price->text = is_owned ? kOwned : cost ? std::to_string(*cost) : std::string();
}

void inapppurchase::NextItem() {
  // The size is cast before the subtraction: for an empty list the limit is then -1 and the method
  // returns, where an unsigned 0 - 1 would wrap to a huge value.
  if (currentItem >= static_cast<int>(items.size()) - 1) return;
  ++currentItem;
  show_item(currentItem, currentItem - 1);
}

void inapppurchase::PreviousItem() {
  if (currentItem <= 0) return;
  --currentItem;
  show_item(currentItem, currentItem + 1);
}

void inapppurchase::Buy() {
  iron::SettingsStore& store = runtime().store();
  const int balance = store.get_int(PlayerPreference, 0);
  const int* cost = at(Prices, currentItem);
  // A hero without a price entry cannot be bought and takes the same way out as a balance that is
  // too small. An exact match is enough: 300 coins buy a hero at 300 and leave 0.
  if (!cost || balance < *cost) {
    iron::set_shown(Buy_canvas, true);
    return;
  }
  if (const std::string name = key(currentItem); !name.empty()) store.set_int(name, 1);
  store.set_int(PlayerPreference, balance - *cost);
  iron::set_shown(BuyButton, false);
  iron::set_shown(PlayButton, true);
  BuyItem = currentItem;
  if (price) price->text = kOwned;
}

void inapppurchase::Play() {
  ads::show_video(scene());
  // Falls back to `BuyItem` when the hero on display is not owned; before any purchase that is 0,
  // the hero granted at the start.
  runtime().store().set_int("CurrentItemInPlay", owned(currentItem) ? currentItem : BuyItem);
  runtime().load_scene(SceneName);
}

void inapppurchase::WatchVideo() {
  ads::show_rewarded(scene());
  iron::set_shown(Buy_canvas, false);
}

void inapppurchase::HideBuy() {
  ads::show_interstitial(scene());
  iron::set_shown(Buy_canvas, false);
}

void inapppurchase::Reset() {
  ads::show_rewarded(scene());
  runtime().store().delete_all();
  // Hidden before show_hero_in_play picks a new `currentItem`; afterwards the old index would be
  // lost and two heroes could stay visible.
  iron::set_shown(object_at(items, currentItem), false);
  iron::set_shown(object_at(Car, currentItem), false);
  BuyItem = 0;
  // Needed because browsing to a hero not owned hides this button, and show_hero_in_play only
  // deals with the buy button.
  iron::set_shown(PlayButton, true);
  show_hero_in_play();
}

void inapppurchase::back() {
  ads::show_interstitial(scene());
  BannerAd::wide(runtime()).showBanner = false;
  runtime().load_scene("MainMenu");
}

IRON_COMPONENT(inapppurchase);

}  // namespace game
