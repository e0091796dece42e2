// The stand-in ad networks: readiness and loads that complete in a later frame, shows that put an
// ad on screen until the next frame (or for a set time, closable early), results and events as the
// behaviour of each placement says, and the second network's rewarded-video events on a thread of
// their own.
#include "kits/ads/ad_networks.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kits/ads/display_ad_network.h"
#include "kits/ads/video_ad_network.h"
#include "platform/ui/widgets.h"
#include "support/test_game.h"

using kit::AdBehaviour;
using kit::ShowResult;
using testing_support::TestGame;

namespace {

constexpr const char* kEmptyScene = R"({"objects": []})";

/// Every request served, as before pacing: these tests show one ad after another.
iron::RuntimeConfig unpaced(iron::RuntimeConfig config = {}) {
  // With no setting the networks keep full-screen ads 90 s apart, and the second ad of a test
  // would be held back. The entry is added to the caller's settings and leaves those in place.
  config.settings.emplace_back("ads.fullscreen_min_interval_s", "0");
  return config;
}

class AdNetworks : public testing::Test {
 protected:
  AdNetworks() : game_({{"Empty", kEmptyScene}}, unpaced()) {}

  kit::AdNetworks& networks() { return kit::AdNetworks::of(game_.runtime()); }
  void set(const char* placement, AdBehaviour behaviour) {
    // set_behaviour answers false for a placement it doesn't know, so a misspelt name fails here
    // and not later as a puzzling result.
    ASSERT_TRUE(networks().set_behaviour(placement, behaviour));
  }
  /// "ad:" reports since the last call.
  std::vector<std::string> reports() {
    // The cursor moves past entries of other kinds too, so each entry is looked at once. A test
    // calls this and drops the result when it wants to forget the reports so far.
    std::vector<std::string> lines;
    const auto& entries = game_.device().entries();
    for (; seen_ < entries.size(); ++seen_)
      if (entries[seen_].kind == iron::RecordingDevice::Entry::Kind::kAd) lines.push_back(entries[seen_].text);
    return lines;
  }
  /// Whether the ad panel `name` ("ad_fullscreen", "ad_banner") is on screen.
  bool on_screen(const char* name) {
    // The panel may not exist at all, which counts as not on screen.
    iron::SceneObject* o = game_.scene().find_any(std::string("AdScreen/") + name);
    return o && o->active_in_hierarchy();
  }

  TestGame game_;
  // Index of the first device entry that reports() hasn't looked at yet.
  std::size_t seen_ = 0;
};

TEST_F(AdNetworks, FirstNetworkIsReadyFromTheFrameAfterInitialisationUnlessNoFill) {
  struct Case {
    AdBehaviour behaviour;
    bool ready;
  };
  for (const Case& c : {Case{AdBehaviour::kReady, true}, Case{AdBehaviour::kSkip, true},
                        Case{AdBehaviour::kFailShow, true}, Case{AdBehaviour::kNoFill, false}}) {
    SCOPED_TRACE(std::string(kit::name_of(c.behaviour)));
    // A game of its own for each case, because a network that has already loaded would be ready
    // before the frame under test.
    TestGame game({{"Empty", kEmptyScene}});
    auto& first = kit::VideoAdNetwork::of(game.runtime());
    // The behaviour has to be in place before the network is initialised, as that is what starts
    // the load.
    kit::AdNetworks::of(game.runtime()).set_behaviour("first.rewardedVideo", c.behaviour);
    first.initialize("demo-1", false);
    EXPECT_FALSE(first.is_ready("rewardedVideo")) << "loading takes a frame";
    game.frames(1);
    // kFailShow is ready like the others: that behaviour goes wrong at the show, not at the load.
    EXPECT_EQ(first.is_ready("rewardedVideo"), c.ready);
    EXPECT_FALSE(first.is_ready("noSuchPlacement"));
  }
}

TEST_F(AdNetworks, FirstNetworkWithoutAGameIdIsNeverReady) {
  auto& first = networks().first();
  set("first.default", AdBehaviour::kReady);
  first.initialize("", false);
  game_.frames(3);
  EXPECT_FALSE(first.is_ready());
}

TEST_F(AdNetworks, FirstNetworkVideoStaysUpForAFrameAndEndsAsItsBehaviourSays) {
  struct Case {
    AdBehaviour behaviour;
    bool shown;
    ShowResult result;
  };
  for (const Case& c :
       {Case{AdBehaviour::kReady, true, ShowResult::kFinished}, Case{AdBehaviour::kSkip, true, ShowResult::kSkipped},
        Case{AdBehaviour::kFailShow, false, ShowResult::kFailed}}) {
    SCOPED_TRACE(std::string(kit::name_of(c.behaviour)));
    auto& first = networks().first();
    set("first.rewardedVideo", c.behaviour);
    first.initialize("demo-1", false);
    game_.frames(1);
    // The game is shared by the cases, so reports left from before are dropped here.
    reports();
    std::vector<ShowResult> results;
    first.show("rewardedVideo", {[&](ShowResult r) { results.push_back(r); }});
    EXPECT_EQ(on_screen("ad_fullscreen"), c.shown);
    EXPECT_EQ(reports(), c.shown ? std::vector<std::string>{"first.rewardedVideo shown"} : std::vector<std::string>{});
    // A show that fails puts nothing on screen and doesn't use the video up, so the placement
    // stays ready.
    EXPECT_EQ(first.is_ready("rewardedVideo"), !c.shown) << "not ready while on screen";
    EXPECT_TRUE(results.empty()) << "the result comes in a later frame";
    game_.frames(1);
    // Comparing the whole list also proves that the callback ran exactly once.
    EXPECT_EQ(results, std::vector<ShowResult>{c.result});
    EXPECT_EQ(reports(), std::vector<std::string>{std::string("first.rewardedVideo ") + kit::name_of(c.result)});
    EXPECT_FALSE(on_screen("ad_fullscreen"));
    EXPECT_TRUE(first.is_ready("rewardedVideo")) << "the next video loaded while this one played";
  }
}

TEST_F(AdNetworks, FirstNetworkShowOfAPlacementThatIsNotReadyFails) {
  auto& first = networks().first();
  set("first.rewardedVideo", AdBehaviour::kNoFill);
  first.initialize("demo-1", false);
  game_.frames(1);
  std::vector<ShowResult> results;
  // Even with nothing loaded, the caller gets its answer through the callback, so code waiting for
  // a result isn't left hanging.
  first.show("rewardedVideo", {[&](ShowResult r) { results.push_back(r); }});
  game_.frames(1);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::kFailed});
  EXPECT_EQ(reports(), std::vector<std::string>{"first.rewardedVideo failed"});
}

TEST_F(AdNetworks, FirstNetworkDefaultVideoReportsOnlyThatItWasShown) {
  auto& first = networks().first();
  set("first.default", AdBehaviour::kReady);
  first.initialize("demo-1", false);
  game_.frames(1);
  ASSERT_TRUE(first.is_ready());
  first.show();
  EXPECT_FALSE(first.is_ready());
  game_.frames(2);
  // Two frames are enough for the video to end, yet no second line appears: a show without a
  // callback reports no "finished".
  EXPECT_EQ(reports(), std::vector<std::string>{"first.default shown"});
  EXPECT_TRUE(first.is_ready());
}

TEST_F(AdNetworks, InterstitialLoadsInTheNextFrameAndIsUsedUpByAShow) {
  struct Case {
    AdBehaviour behaviour;
    std::string unit;
    bool loads;
    bool shows;
  };
  for (const Case& c :
       {Case{AdBehaviour::kReady, "demo-unit", true, true}, Case{AdBehaviour::kSkip, "demo-unit", true, true},
        Case{AdBehaviour::kFailShow, "demo-unit", true, false}, Case{AdBehaviour::kNoFill, "demo-unit", false, false},
        Case{AdBehaviour::kReady, "", false, false}}) {
    SCOPED_TRACE(std::string(kit::name_of(c.behaviour)) + " unit '" + c.unit + "'");
    set("second.interstitial", c.behaviour);
    kit::InterstitialAd ad(game_.runtime(), c.unit);
    ad.load_ad(kit::AdRequest::Builder().build());
    EXPECT_FALSE(ad.is_loaded());
    game_.frames(1);
    EXPECT_EQ(ad.is_loaded(), c.loads);
    // Drops what the load may have reported, so the check below sees the show alone.
    reports();
    // With nothing loaded this does nothing and reports nothing. With kFailShow the loaded ad is
    // used up all the same, although it never comes on screen.
    ad.show();
    EXPECT_FALSE(ad.is_loaded()) << "an interstitial shows once";
    EXPECT_EQ(on_screen("ad_fullscreen"), c.shows);
    EXPECT_EQ(reports(), c.shows ? std::vector<std::string>{"second.interstitial shown"} : std::vector<std::string>{});
    game_.frames(1);
    EXPECT_FALSE(on_screen("ad_fullscreen"));
  }
}

TEST_F(AdNetworks, BannerShowsFromTheNextFrameUntilDestroyed) {
  set("second.banner", AdBehaviour::kReady);
  kit::BannerView banner(game_.runtime(), "demo-banner", kit::AdSize::kBanner, kit::AdPosition::kTop);
  banner.load_ad(kit::AdRequest::Builder().build());
  EXPECT_FALSE(on_screen("ad_banner"));
  game_.frames(1);
  EXPECT_TRUE(banner.shown());
  EXPECT_TRUE(on_screen("ad_banner"));
  EXPECT_EQ(reports(), std::vector<std::string>{"second.banner shown"});
  game_.runtime().load_scene("Empty");
  game_.frames(1);
  EXPECT_TRUE(on_screen("ad_banner")) << "a scene load leaves the banner up";
  // The banner goes in the call itself; no frame is needed in between.
  banner.destroy();
  EXPECT_FALSE(on_screen("ad_banner"));
}

TEST_F(AdNetworks, BannerThatCannotShowNeverComesUp) {
  struct Case {
    AdBehaviour behaviour;
    bool destroy_before_load;
  };
  for (const Case& c :
       {Case{AdBehaviour::kNoFill, false}, Case{AdBehaviour::kFailShow, false}, Case{AdBehaviour::kReady, true}}) {
    SCOPED_TRACE(std::string(kit::name_of(c.behaviour)) + (c.destroy_before_load ? " destroyed" : ""));
    set("second.banner", c.behaviour);
    kit::BannerView banner(game_.runtime(), "demo-banner", kit::AdSize::kBanner, kit::AdPosition::kTop);
    banner.load_ad(kit::AdRequest::Builder().build());
    // The load completes in the next frame, so this destroys the banner while its request is still
    // pending. The late completion must not bring it up.
    if (c.destroy_before_load) banner.destroy();
    game_.frames(1);
    EXPECT_FALSE(banner.shown());
    EXPECT_FALSE(on_screen("ad_banner"));
    EXPECT_TRUE(reports().empty());
  }
}

/// Records each rewarded-video event with the thread it came on.
struct EventLog {
  // Events are added on the networks' callback thread and taken on the test's thread, so both
  // sides lock.
  std::mutex mutex;
  std::vector<std::string> events;
  // take() leaves this list alone, so it covers the events of a whole test, not just those since
  // the last take.
  std::vector<std::thread::id> threads;
  void add(std::string event) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(event));
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex);
    // Returns the events and leaves the list empty under the same lock, so an event arriving
    // meanwhile lands in the next take and isn't lost.
    return std::exchange(events, {});
  }
};

// The handlers hold `log` by reference, so it has to outlive their use. A test whose video lives
// longer than its log clears the owner's alive flag before the log goes.
void subscribe(kit::RewardedVideoAd& video, const iron::LifeTokenPtr& owner, EventLog& log) {
  video.loaded.connect(owner, [&log] { log.add("loaded"); });
  video.failed_to_load.connect(owner, [&log](const std::string& m) { log.add("failed to load: " + m); });
  video.opening.connect(owner, [&log] { log.add("opening"); });
  video.started.connect(owner, [&log] { log.add("started"); });
  video.rewarded.connect(owner, [&log](const kit::Reward& r) { log.add("rewarded " + r.type); });
  video.closed.connect(owner, [&log] { log.add("closed"); });
  video.left_application.connect(owner, [&log] { log.add("left application"); });
}

TEST_F(AdNetworks, RewardedVideoEventsComeInOrderOnTheCallbackThread) {
  struct Case {
    AdBehaviour behaviour;
    std::vector<std::string> after_show;  // the frame after the show, then the one after that
    std::vector<std::string> after_end;
    std::vector<std::string> reports;
  };
  // A video played to its end gives the reward before it closes, and a skipped one closes without
  // it. A show that fails sends no event to the handlers and appears only in the device's reports.
  for (const Case& c : {
           Case{AdBehaviour::kReady,
                {"opening", "started"},
                {"rewarded coins", "closed"},
                {"second.rewarded shown", "second.rewarded finished"}},
           Case{AdBehaviour::kSkip,
                {"opening", "started"},
                {"closed"},
                {"second.rewarded shown", "second.rewarded skipped"}},
           Case{AdBehaviour::kFailShow, {}, {}, {"second.rewarded failed"}},
       }) {
    SCOPED_TRACE(std::string(kit::name_of(c.behaviour)));
    TestGame game({{"Empty", kEmptyScene}});
    auto& networks = kit::AdNetworks::of(game.runtime());
    networks.set_behaviour("second.rewarded", c.behaviour);
    auto& video = networks.second().rewarded_video();
    EventLog log;
    auto owner = std::make_shared<iron::LifeToken>();
    subscribe(video, owner, log);
    video.load_ad(kit::AdRequest::Builder().build(), "demo-rewarded");
    EXPECT_TRUE(log.take().empty());
    game.frames(1);
    // The event is read as soon as the frame returns, with no waiting in the test, although it was
    // delivered on another thread.
    EXPECT_EQ(log.take(), std::vector<std::string>{"loaded"});
    ASSERT_TRUE(video.is_loaded());
    video.show();
    EXPECT_FALSE(video.is_loaded());
    game.frames(1);
    EXPECT_EQ(log.take(), c.after_show);
    game.frames(1);
    EXPECT_EQ(log.take(), c.after_end);
    std::vector<std::string> ads;
    for (auto& e : game.device().entries())
      if (e.kind == iron::RecordingDevice::Entry::Kind::kAd) ads.push_back(e.text);
    EXPECT_EQ(ads, c.reports);
    // None of the events may come on the thread that runs the frames, and all of them must share
    // the networks' one callback thread.
    for (const std::thread::id& id : log.threads) {
      EXPECT_NE(id, std::this_thread::get_id());
      EXPECT_EQ(id, networks.callback_thread_id());
    }
  }
}

TEST_F(AdNetworks, RewardedVideoLoadFailsWithAMessage) {
  struct Case {
    AdBehaviour behaviour;
    std::string unit;
    std::string event;
  };
  for (const Case& c : {Case{AdBehaviour::kNoFill, "demo-rewarded", "failed to load: No fill"},
                        Case{AdBehaviour::kReady, "", "failed to load: Missing ad unit id"}}) {
    set("second.rewarded", c.behaviour);
    auto& video = networks().second().rewarded_video();
    EventLog log;
    auto owner = std::make_shared<iron::LifeToken>();
    subscribe(video, owner, log);
    video.load_ad(kit::AdRequest::Builder().build(), c.unit);
    game_.frames(1);
    EXPECT_EQ(log.take(), std::vector<std::string>{c.event});
    EXPECT_FALSE(video.is_loaded());
    // The video belongs to the fixture's game and goes on into the next case, while `log` ends
    // here. Without this, the next case's events could reach a log that is gone.
    owner->alive = false;
  }
}

TEST_F(AdNetworks, RewardedVideoCanBeRequestedFromItsOwnHandlersAndTappedWhilePlaying) {
  set("second.rewarded", AdBehaviour::kReady);
  auto& video = networks().second().rewarded_video();
  EventLog log;
  auto owner = std::make_shared<iron::LifeToken>();
  subscribe(video, owner, log);
  // A second handler for the same event, connected after the one that logs. It asks for a new
  // video from inside the callback, so the network must be able to take a request while it is
  // delivering an event.
  video.closed.connect(owner, [&video] { video.load_ad(kit::AdRequest::Builder().build(), "demo-rewarded"); });
  video.load_ad(kit::AdRequest::Builder().build(), "demo-rewarded");
  game_.frames(1);
  video.show();
  auto* panel = game_.scene().find("AdScreen/ad_fullscreen");
  ASSERT_NE(panel, nullptr);
  // The tap comes before the first frame of the show, yet the log below has "left application"
  // after "opening" and "started": the events keep their order however early the tap is.
  ASSERT_TRUE(panel->get<iron::Button>()->press());
  // Three frames cover the start of the video, its end, and the load that the closed handler asks
  // for.
  game_.frames(3);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"loaded", "opening", "started", "left application", "rewarded coins",
                                                  "closed", "loaded"}));
  EXPECT_TRUE(video.is_loaded()) << "the closed handler's request, made on the callback thread";
}

TEST(AdBehaviours, StartFromTheSettingsAndTheConsoleNamesOnly) {
  iron::RuntimeConfig config;
  // "ads.default" covers the placements that have no setting of their own, and "maybe" is no known
  // behaviour.
  config.settings = {{"ads.default", "skip"}, {"ads.second.banner", "no-fill"}, {"ads.first.default", "maybe"}};
  TestGame game({{"Empty", kEmptyScene}}, config);
  auto& networks = kit::AdNetworks::of(game.runtime());
  EXPECT_EQ(networks.behaviour("first.rewardedVideo"), AdBehaviour::kSkip);
  EXPECT_EQ(networks.behaviour("second.banner"), AdBehaviour::kNoFill);
  // A setting that can't be read falls back to no-fill, not to the "skip" given as the default.
  EXPECT_EQ(networks.behaviour("first.default"), AdBehaviour::kNoFill);
  EXPECT_EQ(game.logs(), std::vector<std::string>{"ads: unknown behaviour 'maybe' for first.default, using no-fill"});
  // An unknown placement is refused, while the next call shows that a known one can be changed
  // while the game runs.
  EXPECT_FALSE(networks.set_behaviour("third.video", AdBehaviour::kReady));
  EXPECT_TRUE(networks.set_behaviour("first.default", AdBehaviour::kFailShow));
  EXPECT_EQ(networks.behaviour("first.default"), AdBehaviour::kFailShow);

  TestGame unconfigured({{"Empty", kEmptyScene}});
  for (std::string_view placement : kit::kAdPlacements)
    EXPECT_EQ(kit::AdNetworks::of(unconfigured.runtime()).behaviour(placement), AdBehaviour::kNoFill) << placement;
}

TEST(AdBehaviours, NamesReadBackAsTheyAreWritten) {
  for (std::string_view name : {"ready", "skip", "fail-show", "no-fill"}) {
    const auto behaviour = kit::parse_ad_behaviour(name);
    ASSERT_TRUE(behaviour) << name;
    // Parsing and writing have to agree on each name, because settings are read with one and log
    // lines are written with the other.
    EXPECT_EQ(kit::name_of(*behaviour), name);
  }
  // Names are matched exactly: a capital letter, an underscore for the hyphen or a missing hyphen
  // is refused.
  for (std::string_view bad : {"", "Ready", "fail_show", "nofill"}) EXPECT_FALSE(kit::parse_ad_behaviour(bad)) << bad;
}

}  // namespace

/// Full-screen ads that play for a while, as in the window: each plays out after its seconds of
/// real time unless the player closes it first.
class TimedAds : public testing::Test {
 protected:
  static iron::RuntimeConfig two_second_ads() {
    iron::RuntimeConfig config;
    config.settings = {{"ads.default", "ready"}, {"ads.show_seconds", "2"}};
    // These tests show one ad soon after another, or one on top of another, so the pause between
    // full-screen ads is switched off as well.
    return unpaced(config);
  }
  kit::AdNetworks& networks() { return kit::AdNetworks::of(game_.runtime()); }
  bool on_screen() {
    iron::SceneObject* o = game_.scene().find_any("AdScreen/ad_fullscreen");
    return o && o->active_in_hierarchy();
  }
  std::string countdown() { return game_.get<iron::Text>("AdScreen/ad_fullscreen/countdown").text; }
  // The button takes the press at once, but the tests run another frame before they look for the
  // end of the ad.
  void press_close() { ASSERT_TRUE(game_.get<iron::Button>("AdScreen/ad_fullscreen/ad_close").press()); }

  TestGame game_{{{"Empty", kEmptyScene}}, two_second_ads()};
};

TEST_F(TimedAds, AVideoPlaysItsSecondsEvenInAPausedGameThenEndsAsFinished) {
  auto& first = networks().first();
  first.initialize("demo-1", false);
  game_.frames(1);
  game_.runtime().clock().set_time_scale(0);  // the game pauses for the ad, its clock does not
  std::vector<ShowResult> results;
  first.show("rewardedVideo", {[&](ShowResult r) { results.push_back(r); }});
  EXPECT_EQ(countdown(), "Closes in 2");
  // Still inside the two seconds: the countdown has dropped to 1, and no result has come. The 52
  // frames further down carry the ad past its end.
  game_.frames(70);
  EXPECT_TRUE(on_screen());
  EXPECT_EQ(countdown(), "Closes in 1");
  EXPECT_TRUE(results.empty());
  game_.frames(52);
  EXPECT_FALSE(on_screen());
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::kFinished});
}

TEST_F(TimedAds, ClosingEarlyEndsEachKindOfAdAndForfeitsTheReward) {
  auto& first = networks().first();
  first.initialize("demo-1", false);
  auto& rewarded = networks().second().rewarded_video();
  EventLog log;
  auto owner = std::make_shared<iron::LifeToken>();
  subscribe(rewarded, owner, log);
  rewarded.load_ad(kit::AdRequest::Builder().build(), "demo-rewarded");
  kit::InterstitialAd interstitial(game_.runtime(), "demo-interstitial");
  interstitial.load_ad(kit::AdRequest::Builder().build());
  game_.frames(1);
  // Drops the "loaded" event, so that the next take holds just the events of the show.
  log.take();

  std::vector<ShowResult> results;
  first.show("rewardedVideo", {[&](ShowResult r) { results.push_back(r); }});
  game_.frames(30);
  press_close();
  game_.frames(1);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::kSkipped}) << "a finished video closed early is skipped";
  EXPECT_FALSE(on_screen());

  rewarded.show();
  game_.frames(30);
  press_close();
  // "opening" and "started" came while the video played; after the close, "closed" follows with no
  // "rewarded" before it, which is the reward forfeited.
  game_.frames(2);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"opening", "started", "closed"}));
  EXPECT_FALSE(on_screen());

  // An interstitial hands no result back, so all there is to check is the panel going away.
  interstitial.show();
  game_.frames(1);
  EXPECT_TRUE(on_screen());
  press_close();
  game_.frames(1);
  EXPECT_FALSE(on_screen());
  owner->alive = false;
}

TEST_F(TimedAds, TheOlderAdShowsAgainWhenTheNewerOneIsClosed) {
  kit::InterstitialAd interstitial(game_.runtime(), "demo-interstitial");
  interstitial.load_ad(kit::AdRequest::Builder().build());
  auto& first = networks().first();
  first.initialize("demo-1", false);
  game_.frames(1);
  std::vector<ShowResult> results;
  interstitial.show();
  game_.frames(60);
  first.show("rewardedVideo", {[&](ShowResult r) { results.push_back(r); }});
  EXPECT_EQ(countdown(), "Closes in 2");
  // The press goes to the ad on top. The video ends as skipped, and the interstitial beneath it
  // isn't closed along with it.
  press_close();
  game_.frames(1);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::kSkipped});
  EXPECT_TRUE(on_screen()) << "the interstitial under it";
  // The older ad goes on from where it stood, not from a fresh two seconds: sixty frames of it had
  // passed before the video covered it.
  EXPECT_EQ(countdown(), "Closes in 1");
  // One panel serves all the full-screen ads, and its text names the placement it shows at the
  // moment.
  EXPECT_EQ(game_.get<iron::Text>("AdScreen/ad_fullscreen").text, "second.interstitial");
  game_.frames(60);
  EXPECT_FALSE(on_screen());
}

TEST(AdShowSeconds, AnythingButANonNegativeNumberIsLoggedAndEndsAdsAtOnce) {
  // The whole text has to be a number, so "2s" isn't read as 2. "nan" is refused too, though C's
  // number parsing accepts it.
  for (const char* text : {"soon", "-1", "2s", "", "nan"}) {
    SCOPED_TRACE(text);
    iron::RuntimeConfig config;
    config.settings = {{"ads.show_seconds", text}};
    TestGame game({{"Empty", kEmptyScene}}, config);
    auto& networks = kit::AdNetworks::of(game.runtime());
    // The line is logged as soon as the networks are first asked for, before an ad is requested,
    // so a bad setting shows up early.
    EXPECT_EQ(game.logs(), std::vector<std::string>{"ads: show_seconds '" + std::string(text) +
                                                    "' is not a number of seconds, using 0"});
    std::vector<kit::AdEnding> endings;
    // The ad is put up directly, past the placement's behaviour. With no "ads" behaviour
    // configured, a show through the network would find no-fill and display nothing.
    networks.put_up_full_screen("first.default", {}, [&](kit::AdEnding e) { endings.push_back(e); });
    game.frames(1);
    // With 0 seconds the ad is over after one frame, and it counts as played out, not as closed by
    // the player.
    EXPECT_EQ(endings, std::vector<kit::AdEnding>{kit::AdEnding::kPlayedOut});
  }
}

namespace {

/// Both networks initialised and loaded, every placement ready, full-screen ads at least
/// `interval` seconds apart.
struct PacedAds {
  static iron::RuntimeConfig paced(const char* interval) {
    iron::RuntimeConfig config;
    config.settings = {{"ads.default", "ready"}, {"ads.fullscreen_min_interval_s", interval}};
    return config;
  }
  PacedAds() : game_({{"Empty", kEmptyScene}}, paced("30")) {
    networks().first().initialize("demo-1", false);
    interstitial_.load_ad(kit::AdRequest::Builder().build());
    rewarded().load_ad(kit::AdRequest::Builder().build(), "demo-rewarded");
    // Loads complete in the frame after they are asked for; from here on all the placements are
    // ready.
    game_.frames(1);
  }
  kit::AdNetworks& networks() { return kit::AdNetworks::of(game_.runtime()); }
  kit::RewardedVideoAd& rewarded() { return networks().second().rewarded_video(); }
  /// Which full-screen placements are ready now, as "first.default second.interstitial …".
  std::string ready() {
    std::string out;
    auto add = [&out](bool on, const char* name) {
      if (on) out += (out.empty() ? "" : " ") + std::string(name);
    };
    add(networks().first().is_ready(), "first.default");
    add(networks().first().is_ready("rewardedVideo"), "first.rewardedVideo");
    add(interstitial_.is_loaded(), "second.interstitial");
    add(rewarded().is_loaded(), "second.rewarded");
    // The game's own interstitial needs no load from a network, so being ready means just that the
    // interval doesn't hold it back.
    add(!networks().held_back("promo.interstitial"), "promo.interstitial");
    return out;
  }

  TestGame game_;
  // Has to stay below game_: members are built in the order they are declared, and this one needs
  // the game's runtime.
  kit::InterstitialAd interstitial_{game_.runtime(), "demo-interstitial"};
};

// The names must stand in the order in which PacedAds::ready() adds them, as the two are compared
// as plain text.
constexpr const char* kAllReady =
    "first.default first.rewardedVideo second.interstitial second.rewarded promo.interstitial";

TEST(AdPacing, WithinTheIntervalOnlyThePlayersOwnVideoIsReadyThenEveryPlacementIsAgainWithoutANewLoad) {
  struct Case {
    const char* what;
    std::function<void(PacedAds&)> show;
  };
  const Case cases[] = {
      {"a video", [](PacedAds& t) { t.networks().first().show(); }},
      {"an interstitial", [](PacedAds& t) { t.interstitial_.show(); }},
      {"the second network's rewarded video", [](PacedAds& t) { t.rewarded().show(); }},
      {"the rewarded video the player asked for", [](PacedAds& t) { t.networks().first().show("rewardedVideo", {}); }},
      {"the game's own interstitial", [](PacedAds& t) { t.networks().count_full_screen(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PacedAds t;
    // Without this starting point, a placement that never loaded would look the same as one held
    // back.
    ASSERT_EQ(t.ready(), kAllReady);
    c.show(t);
    // The shown ad is up and gone again by now, so what isn't ready below is held back by the
    // interval and not by an ad still on screen.
    t.game_.frames(2);
    // The shown interstitial and second rewarded video are used up, as a show always does; the
    // others keep what they loaded and are only held back.
    const bool used_interstitial = std::string(c.what) == "an interstitial";
    const bool used_rewarded = std::string(c.what) == "the second network's rewarded video";
    EXPECT_EQ(t.ready(), "first.rewardedVideo");
    // Together with the 0.6 s below this brackets the 30 s interval: about 29.5 s after the show
    // the placements are still held back, and at about 30.1 s they are free.
    t.game_.seconds(29.5);
    EXPECT_EQ(t.ready(), "first.rewardedVideo");
    t.game_.seconds(0.6);
    std::string expected = kAllReady;
    // No test code loads the interstitial again, so it stays missing after the interval. The first
    // network's videos need no such call, since that network loads the next one by itself.
    if (used_interstitial) expected = "first.default first.rewardedVideo second.rewarded promo.interstitial";
    if (used_rewarded) expected = "first.default first.rewardedVideo second.interstitial promo.interstitial";
    EXPECT_EQ(t.ready(), expected);
  }
}

TEST(AdPacing, AHeldBackPlacementShowsNothingAndFailsNoLoad) {
  PacedAds t;
  kit::AdNetworks& networks = t.networks();
  // This show starts the interval that the three requests below fall into.
  networks.first().show();
  t.game_.frames(2);
  std::vector<std::string> events;
  auto owner = std::make_shared<iron::LifeToken>();
  t.rewarded().failed_to_load.connect(owner, [&events](const std::string& m) { events.push_back(m); });
  // Stays empty until the callback runs, so a callback that never comes fails the comparison below
  // as surely as a wrong result.
  std::optional<ShowResult> result;
  networks.first().show("default", {[&result](ShowResult r) { result = r; }});
  t.interstitial_.show();
  t.rewarded().show();
  t.game_.frames(2);
  EXPECT_EQ(result, ShowResult::kFailed) << "a video asked for within the interval is not shown";
  std::vector<std::string> shown;
  for (auto& e : t.game_.device().entries())
    if (e.kind == iron::RecordingDevice::Entry::Kind::kAd) shown.push_back(e.text);
  // The interstitial and the second network's rewarded video leave no line at all, while the
  // held-back video reports its failure because its caller is waiting for a result.
  EXPECT_EQ(shown, (std::vector<std::string>{"first.default shown", "first.default failed"}));
  // Being held back is not a failed load, so a handler that answers failures by loading again
  // isn't set off.
  EXPECT_TRUE(events.empty());
  t.game_.seconds(30);
  EXPECT_EQ(t.ready(), kAllReady) << "nothing was used up";
  owner->alive = false;
}

TEST(AdPacing, AnIntervalOfZeroServesEveryRequestAndTheDefaultIsNinetySeconds) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> settings;
    double held_for;  // seconds after a video that the next one is held back
  };
  // Zero switches pacing off, no setting gives 90 s, and text that isn't a number gives the same
  // 90 s, not zero.
  for (const Case& c : {Case{{{"ads.fullscreen_min_interval_s", "0"}}, 0}, Case{{}, 90},
                        Case{{{"ads.fullscreen_min_interval_s", "soon"}}, 90}}) {
    iron::RuntimeConfig config;
    config.settings = c.settings;
    // Without this the placements would be no-fill, and the video would never be ready whatever
    // the interval.
    config.settings.emplace_back("ads.default", "ready");
    TestGame game({{"Empty", kEmptyScene}}, config);
    auto& first = kit::VideoAdNetwork::of(game.runtime());
    first.initialize("demo-1", false);
    game.frames(1);
    first.show();
    // The next video loads in this frame, so from here on only the interval can keep the placement
    // from being ready.
    game.frames(1);
    SCOPED_TRACE(c.held_for);
    if (c.held_for > 0) {
      // For 90 this waits 89 s and finds the video held back, then 1.1 s more takes it to just
      // over 90 s and the check after the branch finds it ready. With 0 the video must be ready
      // without a wait.
      game.seconds(c.held_for - 1);
      EXPECT_FALSE(first.is_ready());
      game.seconds(1.1);
    }
    EXPECT_TRUE(first.is_ready());
  }
}

}  // namespace
