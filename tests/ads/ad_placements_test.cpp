// The ad placements on "AdsManager": the fallback chain of the full-screen video, the paying and
// the free rewarded video, the interstitial's re-request, the second network's rewarded video
// handlers and the banner flag, against the stand-in networks.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/BannerAd.h"
#include "ads/InterstitialAds.h"
#include "ads/RewardedVideo.h"
#include "ads/ad_requests.h"
#include "ads/orvaAdManager.h"
#include "kits/ads/ad_networks.h"
#include "platform/ui/widgets.h"
#include "promo/CallForData.h"
#include "support/test_game.h"

using kit::AdBehaviour;
using testing_support::TestGame;

namespace {

// One object carries the manager, the interstitials and the rewarded video, so tests reach all
// three through "AdsManager". PromoPanel starts inactive, which makes its activation the proof
// that the promotion was shown. Both banner objects start inactive too, so no banner component
// starts until a test activates its object.
constexpr const char* kScene = R"({"objects": [
  {"name": "AdsManager", "components": [
    {"type": "orvaAdManager", "RewardPlayerPreference": "Score", "AmountOfReward": 250},
    {"type": "InterstitialAds"}, {"type": "RewardedVideo"}]},
  {"name": "Interstitial", "components": [{"type": "Tiv_Ads", "interstitialPanel": "PromoPanel"}]},
  {"name": "PromoPanel", "active": false},
  {"name": "Banner1", "active": false, "components": [{"type": "BannerAd"}]},
  {"name": "Banner2", "active": false, "components": [{"type": "BannerAd"}]}
]})";

// Gives the identifiers values that IdentifiersComeFromTheSettings reads back from the components.
// That test also starts once with an empty configuration to see what happens without them.
iron::RuntimeConfig with_identifiers() {
  iron::RuntimeConfig config;
  config.settings = {{"ad_first_game_id", "demo-1"},
                     {"ad_second_app_id", "demo-app"},
                     {"ad_second_banner_unit", "demo-banner"},
                     {"ad_second_interstitial_unit", "demo-interstitial"},
                     {"ad_second_rewarded_unit", "demo-rewarded"},
                     // Every call served, unpaced: these tests follow each request to its ad.
                     {"ads.fullscreen_min_interval_s", "0"}};
  return config;
}

// What each placement answers, all ready by default, so a test sets just those that differ.
// ShowAdWalksTheFallbackChain fills it by position, so the field order matters: {none, ready,
// ready, none} leaves the default video and the second network's rewarded video without an ad, and
// the banner ready.
struct Behaviours {
  AdBehaviour first_default = AdBehaviour::kReady;
  AdBehaviour first_rewarded = AdBehaviour::kReady;
  AdBehaviour second_interstitial = AdBehaviour::kReady;
  AdBehaviour second_rewarded = AdBehaviour::kReady;
  AdBehaviour second_banner = AdBehaviour::kReady;
};

class AdPlacements : public testing::Test {
 protected:
  /// Starts the scene with `b`, optionally with promotion pictures ready, and lets every first
  /// request complete.
  void start(const Behaviours& b, bool promotion_ready = false, iron::RuntimeConfig config = with_identifiers()) {
    // Each call replaces the whole game, so a test can call start() once per case with no score,
    // panel or ad carried over. Anything a case puts in the store must therefore be set after this
    // call.
    game_ = std::make_unique<TestGame>(testing_support::SceneTexts{{"Ads", kScene}}, std::move(config));
    // Both cursors index the entries of the device that belongs to the game just replaced, so they
    // go back to the beginning with the new one.
    seen_reports_ = seen_logs_ = 0;
    // The behaviours must be in place before the first frames run below, because the first
    // requests get their answers during those frames.
    auto& networks = kit::AdNetworks::of(game_->runtime());
    networks.set_behaviour("first.default", b.first_default);
    networks.set_behaviour("first.rewardedVideo", b.first_rewarded);
    networks.set_behaviour("second.interstitial", b.second_interstitial);
    networks.set_behaviour("second.rewarded", b.second_rewarded);
    networks.set_behaviour("second.banner", b.second_banner);
    // One record with a single null picture, together with the raised flag, is enough for the
    // promotion panel to count as ready in these tests.
    if (promotion_ready) {
      auto record = std::make_shared<game::PromotionRecord>();
      record->GameName = {"Other Game"};
      record->InterStitialImage = {nullptr};
      game::CallForData::wide(game_->runtime()).parseJSON = record;
      game::CallForData::wide(game_->runtime()).InterstitialAdsCP = true;
    }
    // Reading both lists here discards what the start itself reported, so a later reports() or
    // logs() holds just what the test caused. Tests that check start-up messages read
    // game_->logs() instead.
    game_->frames(2);
    reports();
    logs();
  }
  game::orvaAdManager& manager() { return game_->get<game::orvaAdManager>("AdsManager"); }
  // Reading consumes: a second call returns just the ad lines recorded since the first. logs()
  // works the same way with its own cursor, so neither takes lines from the other.
  std::vector<std::string> reports() { return take(iron::RecordingDevice::Entry::Kind::kAd, seen_reports_); }
  std::vector<std::string> logs() { return take(iron::RecordingDevice::Entry::Kind::kLog, seen_logs_); }
  bool promotion_shown() { return game_->object("PromoPanel").active_in_hierarchy(); }
  // A missing key reads as 0, so a fresh game and an unpaid video both give 0 here.
  int score() { return game_->store().get_int("Score", 0); }

  std::unique_ptr<TestGame> game_;

 private:
  // Moves the caller's cursor past entries of every kind but returns those of one kind. With ad,
  // log, ad recorded and the cursor at 0, asking for ads gives two lines and leaves the cursor at
  // 3; asking again gives none.
  std::vector<std::string> take(iron::RecordingDevice::Entry::Kind kind, std::size_t& seen) {
    std::vector<std::string> lines;
    const auto& entries = game_->device().entries();
    for (; seen < entries.size(); ++seen)
      if (entries[seen].kind == kind) lines.push_back(entries[seen].text);
    return lines;
  }
  std::size_t seen_reports_ = 0;
  std::size_t seen_logs_ = 0;
};

// Each case takes one more source away and expects the next one in the chain. The first network's
// rewarded video is ready in every case and never appears, so it is no part of this chain.
TEST_F(AdPlacements, ShowAdWalksTheFallbackChain) {
  const auto none = AdBehaviour::kNoFill;
  const auto ready = AdBehaviour::kReady;
  struct Case {
    const char* name;
    Behaviours behaviours;
    bool promotion_ready;
    std::vector<std::string> shown;
    bool promotion;
  };
  for (const Case& c : {
           Case{"first network video", {ready, ready, ready, ready}, true, {"first.default shown"}, false},
           Case{"a first network video that fails is not replaced",
                {AdBehaviour::kFailShow, ready, ready, ready},
                true,
                {},
                false},
           Case{"second network video", {none, ready, ready, ready}, true, {"second.rewarded shown"}, false},
           Case{"interstitial", {none, ready, ready, none}, true, {"second.interstitial shown"}, false},
           Case{"promotion", {none, ready, none, none}, true, {}, true},
           Case{"nothing at all", {none, ready, none, none}, false, {}, false},
       }) {
    SCOPED_TRACE(c.name);
    start(c.behaviours, c.promotion_ready);
    game::ads::show_video(game_->scene());
    // Read before a frame passes, so just the lines written during the call are compared. The
    // three frames afterwards give a late result its chance to change the score.
    EXPECT_EQ(reports(), c.shown);
    EXPECT_EQ(promotion_shown(), c.promotion);
    game_->frames(3);
    EXPECT_EQ(score(), 0) << "a video shown by ShowAd never pays";
  }
}

// The balance starts at 100 and AmountOfReward in the scene is 250, so a finished video gives 350,
// while a skipped, failed or absent one leaves 100.
TEST_F(AdPlacements, PayingRewardedVideoCreditsOnlyAFinishedVideo) {
  struct Case {
    AdBehaviour behaviour;
    std::vector<std::string> reports;
    std::vector<std::string> logs;
    int score;
  };
  for (const Case& c : {
           Case{AdBehaviour::kReady,
                {"first.rewardedVideo shown", "first.rewardedVideo finished"},
                {"The ad was successfully shown."},
                350},
           Case{AdBehaviour::kSkip,
                {"first.rewardedVideo shown", "first.rewardedVideo skipped"},
                {"The ad was skipped before reaching the end."},
                100},
           Case{AdBehaviour::kFailShow, {"first.rewardedVideo failed"}, {"The ad failed to be shown."}, 100},
           Case{AdBehaviour::kNoFill, {}, {}, 100},
       }) {
    SCOPED_TRACE(std::string(kit::name_of(c.behaviour)));
    Behaviours b;
    b.first_rewarded = c.behaviour;
    // The promotion is made ready on purpose: if the paying video did fall back, the panel would
    // open and the last check would fail.
    start(b, true);
    game_->store().set_int("Score", 100);
    game::ads::show_rewarded(game_->scene());
    EXPECT_EQ(score(), 100) << "nothing before the result arrives";
    game_->frames(1);
    EXPECT_EQ(reports(), c.reports);
    EXPECT_EQ(logs(), c.logs);
    EXPECT_EQ(score(), c.score);
    EXPECT_FALSE(promotion_shown()) << "the paying video has no fallback";
  }
}

TEST_F(AdPlacements, AFinishedRewardedVideoFillsTheBalanceUpToItsTopWithoutWrapping) {
  // Adding 250 to INT32_MAX - 100 would pass the top by 150, and at INT32_MAX there is no room at
  // all. Both must end at exactly INT32_MAX instead of turning negative.
  for (const std::int32_t before : {INT32_MAX - 100, INT32_MAX}) {
    SCOPED_TRACE(before);
    start(Behaviours{}, true);
    game_->store().set_int("Score", before);
    game::ads::show_rewarded(game_->scene());
    game_->frames(1);
    EXPECT_EQ(score(), INT32_MAX);
  }
}

TEST_F(AdPlacements, FreeRewardedVideoLogsLikeThePayingOneOrFallsBackToShowAd) {
  Behaviours b;
  start(b);
  manager().ShowRewardedAd_withoutReward();
  game_->frames(1);
  EXPECT_EQ(logs(), std::vector<std::string>{"The ad was successfully shown."});
  EXPECT_EQ(score(), 0);

  // With no rewarded video to show, the free variant takes the ShowAd route, whose first choice is
  // the default video. The paying variant shows nothing in the same situation.
  b.first_rewarded = AdBehaviour::kNoFill;
  start(b);
  manager().ShowRewardedAd_withoutReward();
  EXPECT_EQ(reports(), std::vector<std::string>{"first.default shown"});
}

TEST_F(AdPlacements, EveryShownInterstitialRequestsTheNextAtOnce) {
  start(Behaviours{}, true);
  auto& interstitials = game_->get<game::InterstitialAds>("AdsManager");
  // The first call uses up the interstitial loaded during start. The second comes in the same
  // frame, before the replacement has loaded, and gets the promotion. One frame later the
  // replacement is there for the third call.
  interstitials.ShowInterstitial();
  EXPECT_FALSE(promotion_shown());
  interstitials.ShowInterstitial();
  EXPECT_TRUE(promotion_shown()) << "the next one is still loading";
  game_->frames(1);
  interstitials.ShowInterstitial();
  // The panel is already open from the second call, so the third is proved by the two report
  // lines, which have gathered since start().
  EXPECT_EQ(reports(), (std::vector<std::string>{"second.interstitial shown", "second.interstitial shown"}));
}

TEST_F(AdPlacements, AFailedInterstitialLoadIsNeverRetried) {
  Behaviours b;
  b.second_interstitial = AdBehaviour::kNoFill;
  start(b, true);
  // The network would now serve a request, and the two frames leave time for one to complete. An
  // interstitial shown after this would mean that the component had asked again.
  kit::AdNetworks::of(game_->runtime()).set_behaviour("second.interstitial", AdBehaviour::kReady);
  game_->frames(2);
  game::ads::show_interstitial(game_->scene());
  EXPECT_TRUE(reports().empty());
  EXPECT_TRUE(promotion_shown());
}

TEST_F(AdPlacements, SecondNetworkVideoLogsEachEventAndPaysNothing) {
  start(Behaviours{});
  EXPECT_TRUE(logs().empty()) << "the first video's load was logged during start";
  auto& video = game_->get<game::RewardedVideo>("AdsManager");
  video.ShowRewardedVideo();
  // Pressing the full-screen ad before the frames run is what puts the LeftApplication line
  // between Started and Rewarded in the expected log.
  ASSERT_TRUE(game_->get<iron::Button>("AdScreen/ad_fullscreen").press());
  game_->frames(3);
  EXPECT_EQ(logs(), (std::vector<std::string>{
                        "HandleRewardBasedVideoOpened event received",
                        "HandleRewardBasedVideoStarted event received",
                        "HandleRewardBasedVideoLeftApplication event received",
                        "HandleRewardBasedVideoRewarded event received for 10 coins",
                        "HandleRewardBasedVideoClosed event received",
                        "HandleRewardBasedVideoLoaded event received",
                    }));
  // The whole store is checked rather than the score alone, so the 10 coins named in the log may
  // not have been written under another key either.
  EXPECT_TRUE(game_->store().entries().empty()) << "no key changes";
  EXPECT_TRUE(video.rewardBasedVideo->is_loaded()) << "the closed handler requested the next video";
}

TEST_F(AdPlacements, SecondNetworkVideoThatFailedToLoadFallsThroughToTheInterstitial) {
  Behaviours b;
  b.second_rewarded = AdBehaviour::kNoFill;
  b.first_default = AdBehaviour::kNoFill;
  start(b);
  // game_->logs() is used because start() has already consumed these lines through the fixture's
  // own logs().
  EXPECT_EQ(game_->logs(),
            std::vector<std::string>{"HandleRewardBasedVideoFailedToLoad event received with message: No fill"});
  kit::AdNetworks::of(game_->runtime()).set_behaviour("second.rewarded", AdBehaviour::kReady);
  game_->frames(2);
  // The default video has no fill and the second network's video failed its one load, so the chain
  // arrives at the interstitial although the rewarded placement is ready again by now.
  game::ads::show_video(game_->scene());
  EXPECT_EQ(reports(), std::vector<std::string>{"second.interstitial shown"}) << "a failed load is not retried";
}

TEST_F(AdPlacements, IdentifiersComeFromTheSettings) {
  // The networks are all set to ready here, so whatever is absent is absent for want of an
  // identifier and not for want of an ad.
  start(Behaviours{}, false, iron::RuntimeConfig{});
  EXPECT_EQ(game_->logs(), std::vector<std::string>{
                               "HandleRewardBasedVideoFailedToLoad event received with message: Missing ad unit id"});
  EXPECT_FALSE(manager().CheckOrvaVideo()) << "no game id, no first network";
  game::ads::show_video(game_->scene());
  EXPECT_TRUE(reports().empty()) << "no interstitial unit either";

  start(Behaviours{});
  EXPECT_EQ(manager().OrvaAdId, "demo-1");
  EXPECT_EQ(game_->get<game::InterstitialAds>("AdsManager").AdUnitId, "demo-interstitial");
  EXPECT_EQ(game_->get<game::RewardedVideo>("AdsManager").AdUnit, "demo-rewarded");
  EXPECT_TRUE(manager().CheckOrvaVideo());
  EXPECT_TRUE(manager().CheckOrvaRewardedVideo());
}

TEST_F(AdPlacements, BannerIsRequestedOnlyWhileTheFlagIsUp) {
  start(Behaviours{});
  // Activating the object is what starts its banner component, and the two frames let the request
  // be made and answered.
  game_->object("Banner1").set_active(true);
  game_->frames(2);
  EXPECT_EQ(reports(), std::vector<std::string>{"second.banner shown"});
  EXPECT_EQ(game_->get<game::BannerAd>("Banner1").Appid, "demo-app");
  ASSERT_TRUE(game::BannerAd::wide(game_->runtime()).bannerView);
  EXPECT_TRUE(game::BannerAd::wide(game_->runtime()).bannerView->shown());

  // The flag belongs to the state shared by the banner components of one runtime, so lowering it
  // here reaches Banner2, which has not started yet. The earlier banner line was already consumed,
  // so any new line would come from Banner2.
  game::BannerAd::wide(game_->runtime()).showBanner = false;
  game_->object("Banner2").set_active(true);
  game_->frames(2);
  EXPECT_TRUE(reports().empty()) << "a banner component starting after the flag went down requests nothing";
  game::BannerAd::DestroyBanner(game_->runtime());
  EXPECT_FALSE(game_->object("AdScreen/ad_banner").active_in_hierarchy());
}

}  // namespace
