// The hero selection screen of the shipped "InappScene": browsing, buying with coins, choosing the
// hero to play, the rewarded-video offer and the reset.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ads/BannerAd.h"
#include "kits/ads/ad_networks.h"
#include "menus/inapppurchase.h"
#include "menus/menu_scenes.h"
#include "platform/animation/animator.h"
#include "platform/ui/widgets.h"
#include "support/test_game.h"

using menu_test::kEmptyScene;
using testing_support::TestGame;

namespace {

// Fixture with one game per test that opens on the shipped shop. The two empty scenes only give
// Play and back somewhere to load. Tests that need several starting balances build their own
// TestGame in a loop and leave game_ without frames.
class HeroShop : public testing::Test {
 protected:
  HeroShop()
      : game_({{"InappScene", menu_test::shipped_scene("InappScene")},
               {"LevelManager", kEmptyScene},
               {"MainMenu", kEmptyScene}},
              menu_test::serving_ads()) {}
  /// `score` coins, then the screen's first frames (the ads load in the second).
  void open(int score = 0) {
    // A score of 0 writes nothing, so tests of an empty store start with no "Score" key at all.
    if (score) game_.store().set_int("Score", score);
    game_.frames(2);
  }
  // Looked up by path on each call, so no test keeps a component of a scene that has since been
  // replaced.
  game::inapppurchase& shop() { return game_.get<game::inapppurchase>("Shop"); }
  bool active(const std::string& path) { return game_.object(path).active_self(); }
  std::string price() { return game_.get<iron::Text>("Canvas/price").text; }
  /// After the next display refresh.
  bool locked() {
    // Reading the lock costs a frame, so whatever else is due in that frame happens too.
    game_.frames(1);
    return active("Canvas/Lockk");
  }
  // Returns the ad lines in the order in which the device recorded them.
  std::vector<std::string> ads() {
    std::vector<std::string> lines;
    // The banner's line is left out so that a test can compare the whole list with the one ad it
    // provoked.
    for (auto& e : game_.device().entries())
      if (e.kind == iron::RecordingDevice::Entry::Kind::kAd && e.text != "second.banner shown") lines.push_back(e.text);
    return lines;
  }
  TestGame game_;
};

TEST_F(HeroShop, FirstVisitShowsTheFreeHeroOwned) {
  open();
  EXPECT_TRUE(active("Stage/1"));
  EXPECT_TRUE(active("Stage/Car1"));
  EXPECT_FALSE(active("Stage/2"));
  EXPECT_EQ(price(), "SELECT");
  // open() stored nothing, so the screen itself wrote this flag.
  EXPECT_EQ(game_.store().get_int("item1", 0), 1);
  EXPECT_FALSE(active("Canvas/Buy"));
  EXPECT_TRUE(active("Canvas/Play"));
  EXPECT_FALSE(locked());
  // Object names and store keys count heroes from 1, the arrays from 0: "Stage/1" and "item1"
  // belong to index 0.
  EXPECT_EQ(game_.get<iron::Animator>("Stage/1").current(), shop().Animations[0]);
  EXPECT_EQ(game_.get<iron::Text>("Canvas/TotalCoins").text, "0");
}

TEST_F(HeroShop, PricesRiseFromHeroToHeroAndTheFirstIsFree) {
  open();
  const auto& prices = shop().Prices;
  ASSERT_EQ(prices.size(), 9u);
  EXPECT_EQ(prices[0], 0);
  // The comparison is strict, so two neighbouring heroes at the same price fail as well.
  for (std::size_t i = 1; i < prices.size(); ++i) EXPECT_GT(prices[i], prices[i - 1]);
}

TEST_F(HeroShop, BrowsingShowsPriceLockAndBuyForHeroesNotOwnedAndStopsAtBothEnds) {
  open();
  shop().PreviousItem();
  EXPECT_EQ(shop().currentItem, 0) << "no wrap-around";
  shop().NextItem();
  EXPECT_FALSE(active("Stage/1"));
  EXPECT_FALSE(active("Stage/Car1"));
  EXPECT_TRUE(active("Stage/2"));
  EXPECT_TRUE(active("Stage/Car2"));
  EXPECT_EQ(price(), std::to_string(shop().Prices[1]));
  EXPECT_TRUE(active("Canvas/Buy"));
  EXPECT_FALSE(active("Canvas/Play"));
  EXPECT_TRUE(locked());
  EXPECT_EQ(game_.get<iron::Animator>("Stage/2").current(), shop().Animations[1]);
  // Index 8 is seven steps away from index 1. The other 13 calls must leave the index where it is.
  for (int i = 0; i < 20; ++i) shop().NextItem();
  EXPECT_EQ(shop().currentItem, 8);
  EXPECT_TRUE(active("Stage/9"));
  EXPECT_FALSE(active("Stage/8"));
  // One step back has to land on index 7, which shows that the surplus calls were not counted
  // anywhere.
  shop().PreviousItem();
  EXPECT_TRUE(active("Stage/8"));
}

TEST_F(HeroShop, BuyingTakesExactlyThePriceAndRefusesBelowIt) {
  struct Case {
    int balance_over_price;
    bool bought;
  };
  // The edge of the rule: for a price p, a balance of p leaves 0, p + 250 leaves 250, and p - 1 is
  // refused.
  for (const Case& c : {Case{0, true}, Case{250, true}, Case{-1, false}}) {
    SCOPED_TRACE(c.balance_over_price);
    // No ad is looked at here, so default settings and a single frame are enough.
    TestGame game({{"InappScene", menu_test::shipped_scene("InappScene")}});
    game.frames(1);
    auto& shop = game.get<game::inapppurchase>("Shop");
    shop.NextItem();
    const int balance = shop.Prices[1] + c.balance_over_price;
    // Set after the first frame and with no frame before Buy, so the purchase has to be judged by
    // the store as it is at the call.
    game.store().set_int("Score", balance);
    const auto before = game.store().entries();
    shop.Buy();
    // The lock and the coin text follow on the display refresh, not inside Buy.
    game.frames(1);
    // A refusal opens the panel that offers a video for coins.
    EXPECT_EQ(game.object("Canvas/Buy_canvas").active_self(), !c.bought);
    EXPECT_EQ(game.object("Canvas/Lockk").active_self(), !c.bought);
    EXPECT_EQ(game.object("Canvas/Play").active_self(), c.bought);
    if (c.bought) {
      // The default of -1 keeps a missing key from passing as the expected remainder of 0.
      EXPECT_EQ(game.store().get_int("Score", -1), c.balance_over_price);
      EXPECT_EQ(game.store().get_int("item2", 0), 1);
      EXPECT_EQ(game.get<iron::Text>("Canvas/price").text, "SELECT");
      // BuyItem holds the index, 1, while the flag for the same hero is "item2".
      EXPECT_EQ(shop.BuyItem, 1);
      EXPECT_EQ(game.get<iron::Text>("Canvas/TotalCoins").text, std::to_string(c.balance_over_price));
    } else {
      EXPECT_EQ(game.store().entries(), before) << "a refusal writes nothing";
    }
  }
}

TEST_F(HeroShop, PlayStoresTheHeroOnDisplayIfOwnedElseTheOneLastBought) {
  struct Case {
    const char* name;
    int buy;      // index of a hero to buy first, or -1
    int display;  // index on display when Play is pressed
    int stored;
  };
  // Buying index 1 and browsing on to 3 stores 1, since 3 is not owned. With nothing bought the
  // fallback is the free hero, 0.
  for (const Case& c : {Case{"owned hero on display", 1, 1, 1}, Case{"unowned after a purchase", 1, 3, 1},
                        Case{"unowned, nothing bought", -1, 3, 0}, Case{"the free hero", -1, 0, 0}}) {
    SCOPED_TRACE(c.name);
    TestGame game({{"InappScene", menu_test::shipped_scene("InappScene")}, {"LevelManager", kEmptyScene}},
                  menu_test::serving_ads());
    // The purchase must go through, because the first two cases would store 0 after a refusal.
    game.store().set_int("Score", 100000);
    game.frames(2);
    auto& shop = game.get<game::inapppurchase>("Shop");
    // The index to buy is also the number of steps from hero 0. With -1 both the loop and the
    // purchase are skipped.
    for (int i = 0; i < c.buy; ++i) shop.NextItem();
    if (c.buy >= 0) shop.Buy();
    while (shop.currentItem < c.display) shop.NextItem();
    while (shop.currentItem > c.display) shop.PreviousItem();
    // The play control is hidden while an unowned hero shows; the operation is what is tested.
    shop.Play();
    // Read before the next frame, in which the scene changes. The default of -1 tells a missing
    // key from hero 0.
    EXPECT_EQ(game.store().get_int("CurrentItemInPlay", -1), c.stored);
    game.frames(1);
    EXPECT_EQ(game.runtime().active_scene_name(), "LevelManager");
  }
}

TEST_F(HeroShop, PlayShowsAVideoFirst) {
  open();
  // Pressing the button tests the scene's wiring as well as the handler. The ad can be served
  // because open() ran the frame that loads it.
  ASSERT_TRUE(game_.get<iron::Button>("Canvas/Play").press());
  EXPECT_EQ(ads(), std::vector<std::string>{"first.default shown"});
}

TEST_F(HeroShop, WatchingTheOfferedVideoToTheEndRaisesTheBalanceShown) {
  struct Case {
    kit::AdBehaviour behaviour;
    int coins;
  };
  // Only a video watched to the end pays: 100 + 250 = 350. A skipped or failed one leaves the 100.
  for (const Case& c : {Case{kit::AdBehaviour::kReady, 350}, Case{kit::AdBehaviour::kSkip, 100},
                        Case{kit::AdBehaviour::kFailShow, 100}}) {
    SCOPED_TRACE(std::string(kit::name_of(c.behaviour)));
    TestGame game({{"InappScene", menu_test::shipped_scene("InappScene")}}, menu_test::serving_ads());
    // Chosen before any frame runs, as the ads load in the second one.
    kit::AdNetworks::of(game.runtime()).set_behaviour("first.rewardedVideo", c.behaviour);
    game.store().set_int("Score", 100);
    game.frames(2);
    auto& shop = game.get<game::inapppurchase>("Shop");
    shop.NextItem();
    shop.Buy();
    // The offer appears only after a refusal, so hero 2 must cost more than the 100 coins in the
    // store.
    ASSERT_TRUE(game.object("Canvas/Buy_canvas").active_self());
    ASSERT_TRUE(game.get<iron::Button>("Canvas/Buy_canvas/WatchVideo").press());
    // The panel closes with the press in all three cases, whatever becomes of the video.
    EXPECT_FALSE(game.object("Canvas/Buy_canvas").active_self());
    game.frames(1);
    EXPECT_EQ(game.get<iron::Text>("Canvas/TotalCoins").text, std::to_string(c.coins));
  }
}

TEST_F(HeroShop, ClosingTheOfferShowsAnInterstitial) {
  open();
  shop().NextItem();
  // With no coins stored this purchase is refused, which opens the offer to be closed.
  shop().Buy();
  ASSERT_TRUE(game_.get<iron::Button>("Canvas/Buy_canvas/HideBuy").press());
  EXPECT_FALSE(active("Canvas/Buy_canvas"));
  EXPECT_EQ(ads(), std::vector<std::string>{"second.interstitial shown"});
}

TEST_F(HeroShop, ResetWipesTheStoreAndShowsTheScreenAsOnAFirstVisit) {
  // Reset asks for a video too. If it were watched to the end, its 250 coins would arrive in the
  // next frame and the coin text below would not read "0".
  kit::AdNetworks::of(game_.runtime()).set_behaviour("first.rewardedVideo", kit::AdBehaviour::kSkip);
  // Enough coins to own hero 2, so that the wipe has an ownership flag and a BuyItem to undo.
  open(5000);
  shop().NextItem();
  shop().Buy();
  shop().Reset();
  // Comparing the whole store shows that "Score" and "item2" are gone and "item1" has been written
  // again.
  EXPECT_EQ(game_.store().entries(), (std::map<std::string, std::int32_t>{{"item1", 1}}));
  EXPECT_TRUE(active("Stage/1"));
  EXPECT_TRUE(active("Stage/Car1"));
  EXPECT_FALSE(active("Stage/2"));
  EXPECT_FALSE(active("Stage/Car2"));
  EXPECT_EQ(shop().currentItem, 0);
  EXPECT_EQ(shop().BuyItem, 0) << "the hero bought before the wipe is not the one played";
  EXPECT_EQ(price(), "SELECT");
  EXPECT_TRUE(active("Canvas/Play"));
  EXPECT_FALSE(active("Canvas/Buy"));
  game_.frames(1);
  EXPECT_EQ(game_.get<iron::Text>("Canvas/TotalCoins").text, "0");
  shop().NextItem();
  EXPECT_TRUE(active("Canvas/Buy")) << "browsing reads the wiped ownership";
}

TEST_F(HeroShop, ResetVideoWatchedToTheEndPaysIntoTheWipedStore) {
  // The video is left ready here, unlike in the test above, so the 5000 coins vanish and the 250
  // of the reward are all that remains.
  open(5000);
  shop().Reset();
  game_.frames(1);
  EXPECT_EQ(game_.store().entries(), (std::map<std::string, std::int32_t>{{"Score", 250}, {"item1", 1}}))
      << "the video is asked for before the wipe, its reward comes a frame later; the rebuilt screen owns the "
         "first hero again";
}

TEST_F(HeroShop, BackShowsAnInterstitialAndEndsTheBanners) {
  open();
  ASSERT_TRUE(game_.get<iron::Button>("Canvas/back").press());
  // The flag belongs to the run, not to the scene, and is already off before the next scene loads.
  EXPECT_FALSE(game::BannerAd::wide(game_.runtime()).showBanner);
  EXPECT_EQ(ads(), std::vector<std::string>{"second.interstitial shown"});
  game_.frames(1);
  EXPECT_EQ(game_.runtime().active_scene_name(), "MainMenu");
}

}  // namespace
