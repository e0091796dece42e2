// The shipped scene chain driven by scripts through the game binary: a newcomer's first session,
// every way out of the play scene, and the ads a run shows as the ad settings and the `ads`
// command configure them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/run_game.h"

using testing_support::GameRun;
using testing_support::run_game;
using testing_support::TempDir;

namespace {

// Runs the whole game binary on console scripts and judges it by the lines it prints. Each test
// works in a temporary folder with a store that starts out empty, so progress can't leak from one
// test to another. Lines are picked out by their prefix ("load: ", "show ", "get ") and mostly
// compared as complete lists, so an extra or missing one fails too. The later tests put settings
// files into the folders the game reads, or name one on the command line, and tell from the ads
// shown which file counted.
std::vector<std::string> fresh_store(const TempDir& dir) { return {"--store", (dir.path() / "store.json").string()}; }

// Compares whole lines, unlike run.lines with a prefix, so a line that merely starts the same way
// does not count.
bool has_line(const GameRun& run, const std::string& line) {
  const auto lines = run.lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Two tests share this script, and one compares its output with fixed lists, so a show, get,
// count, volume or scene added here needs its entry there, in the same order. The waits matter:
// the cover is still up after about 1 s and gone after a further 1.1 s, just past its 2 s. A
// single frame after a tap that changes the scene lets the load happen before the next command
// looks for objects of the new scene.
const char* kNewcomer = R"(# the start-up bar fills for 2 s over the menu
frames 1
# the promotion fetch ends in real time: settle it so its log line always lands here
net wait
show Score
run 1
show b_g_img
run 1.1
show b_g_img
tap VolumeHandler
volume
tap play
frames 1
# hero selection: the free hero, then a look at one not owned
show price
tap NextItem
show price
tap PreviousItem
tap Play
frames 1
run 3
# level select, once its cover lifts: only mission 1 is open
show LevelIcon1/Lock
show LevelIcon2/Lock
tap LevelIcon2
frames 1
scene
tap LevelIcon1
frames 1
# the loading notice, once per install
run 0.2
tap ok
run 3
frames 1
tap Continue
damage Enemy1_1 100
run 0.5
damage Enemy1_2 100
run 0.5
damage Enemy1_3 100
run 4.6
tap Next_Level
frames 1
run 3
show LevelIcon2/Lock
get Level1
get Score
get show
tap Back
frames 1
tap back
frames 1
count AdsManager
count BG_Sound
volume
show b_g_img
tap rate_exit
tap rate_no_exit
tap exit_yes
)";

TEST(SceneFlow, NewcomerPlaysMissionOneAndComesBackThroughEveryScreen) {
  TempDir dir;
  const GameRun run = run_game(dir, kNewcomer, fresh_store(dir));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The tap on the locked second mission leaves no entry: LevelManager is followed directly by
  // Loading, which comes from the tap on mission 1.
  EXPECT_EQ(run.lines("load: "),
            (std::vector<std::string>{"load: MainMenu", "load: InappScene", "load: LevelManager", "load: Loading",
                                      "load: MainScene", "load: LevelManager", "load: InappScene", "load: MainMenu"}));
  EXPECT_EQ(run.lines("show "), (std::vector<std::string>{
                                    "show Score active=1 text=\"0\" pos=0,0,0",
                                    "show b_g_img active=1 image=1 fill=1 pos=0,0,0",
                                    "show b_g_img active=0 image=1 fill=1 pos=0,0,0",
                                    "show price active=1 text=\"SELECT\" pos=0,0,0",
                                    "show price active=1 text=\"500\" pos=0,0,0",
                                    "show LevelIcon1/Lock active=0 image=1 fill=1 pos=0,0,0",
                                    "show LevelIcon2/Lock active=1 image=1 fill=1 pos=0,0,0",
                                    "show LevelIcon2/Lock active=0 image=1 fill=1 pos=0,0,0",
                                    "show b_g_img active=0 image=1 fill=1 pos=0,0,0",
                                }));
  EXPECT_EQ(run.lines("scene "), std::vector<std::string>{"scene LevelManager"}) << "mission 2 is locked";
  // Three kills at 100 each make the score of 300, and the show value of 1 is read after the
  // loading notice has been closed.
  EXPECT_EQ(run.lines("get "), (std::vector<std::string>{"get Level1=1", "get Score=300", "get show=1"}));
  // MainMenu has been loaded twice by now, so a count of 1 shows that objects which outlive a
  // scene change are not doubled on the way back.
  EXPECT_EQ(run.lines("count "), (std::vector<std::string>{"count AdsManager=1", "count BG_Sound=1"}));
  // The first value is read right after the sound is switched off and the second after the whole
  // trip through the scenes.
  EXPECT_EQ(run.lines("volume "), (std::vector<std::string>{"volume 0", "volume 0"})) << "the silence lasts";
  EXPECT_EQ(run.lines("quit"), std::vector<std::string>{"quit"});
  // The demo build serves every placement, paced: the banner, and of full-screen ads only the video
  // on the way to level select. The win's interstitial and the video after it come within 90 s of
  // that one and are held back.
  EXPECT_TRUE(has_line(run, "ad: second.banner shown"));
  // The number of matches is checked because has_line would also accept a video shown twice.
  EXPECT_EQ(run.lines("ad: first.default shown").size(), 1u) << run.out;
  EXPECT_FALSE(has_line(run, "ad: second.interstitial shown"));
  EXPECT_TRUE(has_line(run, "log: HandleRewardBasedVideoLoaded event received"));
}

TEST(SceneFlow, SameScriptSameOutputDespiteTheAdThread) {
  // Separate folders are needed: with a shared store the second run would begin with mission 2
  // open and 300 points, and would differ for that reason alone.
  TempDir first, second;
  const GameRun a = run_game(first, kNewcomer, fresh_store(first));
  const GameRun b = run_game(second, kNewcomer, fresh_store(second));
  ASSERT_EQ(a.exit_code, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
}

TEST(SceneFlow, EveryWayOutOfThePlaySceneLeadsWhereItShould) {
  // Shared by the cases that leave after a victory. The briefing has to be closed first, and the
  // 4.6 s after the last kill give the win screen time to come up before its buttons are tapped.
  const std::string win = "tap Continue\ndamage Enemy1_1 100\ndamage Enemy1_2 100\ndamage Enemy1_3 100\nrun 4.6\n";
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> loads;  // after the first
    // Defaulted because only the restart case prints a scene; for the others the expected list is
    // empty, which also proves that nothing was printed.
    std::vector<std::string> scenes = {};  // printed by the script's `scene` commands
  };
  for (const Case& c : {
           Case{"home", "tap Continue\nclick pause\nclick home\nframes 1\n", {"load: MainMenu"}},
           Case{"restart, through the loading screen's second pass",
                "tap Continue\nclick pause\nclick Restart\nframes 1\nrun 3\nscene\nrun 0.2\n",
                {"load: Loading", "load: MainScene"}, {"scene Loading"}},
           Case{"next level", win + "tap Next_Level\nframes 1\n", {"load: LevelManager"}},
           Case{"play again", win + "tap ResetScene\nframes 1\n", {"load: MainScene"}},
           Case{"mission complete", win + "tap LevelComplete\nframes 1\n", {"load: MainMenu"}},
           Case{"rate after a failure", "tap Continue\ndamage Hero1 1000\nrun 1\nclick Rate_now\nframes 1\n",
                {"load: MainMenu"}},
       }) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto args = fresh_store(dir);
    args.insert(args.end(), {"--scene", "MainScene"});
    // Both values are set before the first frame, so that the play scene starts with mission 1.
    // Setting show to 1 puts the store in the state it has after the loading notice was closed, so
    // the restart case passes through the loading screen without a tap on ok.
    const GameRun run = run_game(dir, "set CurrentLevel 1\nset show 1\nframes 1\n" + c.script, args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    auto loads = run.lines("load: ");
    // The first load is the MainScene asked for on the command line and is the same in every case.
    loads.erase(loads.begin());
    EXPECT_EQ(loads, c.loads);
    // In the restart case the scene is asked for after one frame and 3 s, just before the 3.1 s
    // are over, so it must still be Loading. The further 0.2 s carry it past the end, and
    // MainScene appears as the second load.
    EXPECT_EQ(run.lines("scene "), c.scenes) << "the second pass lasts 3.1 s";
  }
}

TEST(SceneFlow, PlaySceneBriefsTheMissionAndAStoryBringsItsWave) {
  TempDir dir;
  auto args = fresh_store(dir);
  args.insert(args.end(), {"--scene", "MainScene"});
  // The briefing is looked at twice because its text is typed out letter by letter. Two kills then
  // bring up the story: the first state is read while it holds the timer, the second after it has
  // been closed. Wave4_1 is shown at both ends, to prove that the wave arrives with the story and
  // not before.
  const GameRun run = run_game(dir, R"(set CurrentLevel 4
frames 1
show Briefing
run 10
show Briefing
tap Continue
show Wave4_1
damage Enemy4_1 100
damage Enemy4_2 100
frames 3
state
run 2
show story_canvas
run 10
tap story_continue
frames 1
state
show Wave4_1
)", args);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto shows = run.lines("show ");
  ASSERT_EQ(shows.size(), 5u);
  // The closing quote is part of the match, so exactly one letter may have been typed after the
  // first frame. The next check leaves the quote out, because the text goes on after the part
  // compared.
  EXPECT_EQ(shows[0].rfind(R"(show Briefing active=1 text="M" )", 0), 0u) << shows[0];
  EXPECT_EQ(shows[1].rfind(R"(show Briefing active=1 text="Mission 4: destroy exactly 4 enemy machines)", 0), 0u)
      << shows[1];
  EXPECT_EQ(shows[2].rfind("show Wave4_1 active=0", 0), 0u);
  EXPECT_EQ(shows[3].rfind("show story_canvas active=1", 0), 0u);
  EXPECT_EQ(shows[4].rfind("show Wave4_1 active=1", 0), 0u);
  const auto states = run.lines("state ");
  ASSERT_EQ(states.size(), 2u);
  // The space after the 2 keeps a count such as 20 from matching.
  EXPECT_NE(states[0].find("kill=2 "), std::string::npos) << states[0];
  EXPECT_NE(states[0].find("time_run=0"), std::string::npos) << "the story stopped the timer: " << states[0];
  EXPECT_NE(states[1].find("time_run=1"), std::string::npos) << states[1];
}

TEST(AdsCommand, SetsWhatAPlacementDoesForTheRestOfTheRun) {
  struct Case {
    const char* behaviour;
    std::vector<std::string> lines;
    const char* score;
  };
  // Only a video watched to its end pays, and 250 is then the whole score. In the other cases the
  // score must be absent and not 0, which shows that nothing was written to the store at all. With
  // no-fill there is no ad line either, so the expected list is empty.
  for (const Case& c : {
           Case{"ready", {"ad: first.rewardedVideo shown", "ad: first.rewardedVideo finished",
                          "log: The ad was successfully shown."}, "get Score=250"},
           Case{"skip", {"ad: first.rewardedVideo shown", "ad: first.rewardedVideo skipped",
                         "log: The ad was skipped before reaching the end."}, "get Score=absent"},
           Case{"fail-show", {"ad: first.rewardedVideo failed", "log: The ad failed to be shown."}, "get Score=absent"},
           Case{"no-fill", {}, "get Score=absent"},
       }) {
    SCOPED_TRACE(c.behaviour);
    TempDir dir;
    const GameRun run = run_game(dir,
                                 std::string("ads first.rewardedVideo ") + c.behaviour +
                                     "\nframes 2\nclick play\nframes 1\nclick NextItem\nclick Buy\nclick WatchVideo\n"
                                     "frames 1\nget Score\n",
                                 fresh_store(dir));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> lines;
    // Other placements print their own ad and log lines during the same run. Keeping only the
    // rewarded video's lines and the result messages leaves a list that can be compared exactly
    // and in order.
    for (const std::string& line : run.lines())
      if (line.find("rewardedVideo") != std::string::npos || line.rfind("log: The ad", 0) == 0) lines.push_back(line);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(run.lines("get "), std::vector<std::string>{c.score});
  }
}

TEST(AdsCommand, RejectsUnknownPlacementsAndBehaviours) {
  struct Case {
    const char* line;
    const char* error;
  };
  // The 1 in each message is the line of the script, which has just one. The cases fail at
  // different steps: a placement the network does not have, a known placement with an unknown
  // behaviour, and a missing argument.
  for (const Case& c : {Case{"ads first.banner ready", "error: 1: unknown ad placement first.banner"},
                        Case{"ads second.rewarded later", "error: 1: unknown ad behaviour later"},
                        Case{"ads ready", "error: 1: usage: ads <network>.<placement> <behaviour>"}}) {
    TempDir dir;
    const GameRun run = run_game(dir, std::string(c.line) + "\n", fresh_store(dir));
    EXPECT_EQ(run.exit_code, 1) << c.line;
    EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << c.line << " printed: " << run.err;
  }
}

TEST(AdSettings, FileInTheConfigFolderOrNamedOnTheCommandLineConfiguresTheAds) {
  const std::string script = "frames 3\nclick play\nframes 2\n";
  struct Case {
    const char* name;
    const char* user_file;  // ads.json in the user's config folder, or nullptr
    const char* named;      // the --ads-config file, or nullptr
    bool banner;
    bool video_loaded;
  };
  // The banner and the video belong to different placements, so together they show how far a
  // setting reaches. A default of no-fill silences both, while a setting for second.banner alone
  // leaves the video loading. In the last case the two files contradict each other, and both ads
  // appear because the named one is preferred.
  for (const Case& c : {
           Case{"the demo default", nullptr, nullptr, true, true},
           Case{"in the config folder", R"({"ads.default": "no-fill"})", nullptr, false, false},
           Case{"named, one placement", nullptr, R"({"ads.second.banner": "no-fill"})", false, true},
           Case{"the named file wins", R"({"ads.default": "no-fill"})", R"({"ads.default": "ready"})", true, true},
       }) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto args = fresh_store(dir);
    if (c.user_file) {
      // The config folder does not exist in a fresh temporary folder, and opening the file for
      // writing would not create it.
      std::filesystem::create_directories(dir.path() / "config/ironpolis");
      std::ofstream(dir.path() / "config/ironpolis/ads.json") << c.user_file;
    }
    if (c.named) {
      std::ofstream(dir.path() / "mine.json") << c.named;
      args.insert(args.end(), {"--ads-config", (dir.path() / "mine.json").string()});
    }
    const GameRun run = run_game(dir, script, args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(has_line(run, "ad: second.banner shown"), c.banner);
    EXPECT_EQ(has_line(run, "log: HandleRewardBasedVideoLoaded event received"), c.video_loaded);
  }
}

// Earlier versions read the user's files beside the default store, in the data folder.
TEST(UserSettings, FilesInTheOldPlaceMoveToTheConfigFolderOnceAndStillCount) {
  TempDir dir;
  const auto old_folder = dir.path() / "data/ironpolis";
  const auto new_folder = dir.path() / "config/ironpolis";
  std::filesystem::create_directories(old_folder);
  std::ofstream(old_folder / "ads.json") << R"({"ads.default": "no-fill"})";
  std::ofstream(old_folder / "settings.json") << R"({"store_url": "https://example.org/mine"})";
  const std::string script = "frames 3\nclick play\nframes 2\n";

  const GameRun first = run_game(dir, script, fresh_store(dir));
  ASSERT_EQ(first.exit_code, 0) << first.err;
  // Both files are checked in three ways: the move is announced, the old file is gone and the new
  // one is there. A copy that left the old file behind would fail the second check.
  for (const char* name : {"ads.json", "settings.json"}) {
    EXPECT_NE(first.err.find("ironpolis: moved " + (old_folder / name).string() + " to " + (new_folder / name).string()),
              std::string::npos)
        << first.err;
    EXPECT_FALSE(std::filesystem::exists(old_folder / name));
    EXPECT_TRUE(std::filesystem::exists(new_folder / name));
  }
  // The banner is shown by default, so its absence can only come from the no-fill setting in the
  // file that was just moved.
  EXPECT_FALSE(has_line(first, "ad: second.banner shown")) << "the moved ads.json is read in the same run";

  // Uses the same folder again, now with nothing left in the old place. The move must not be
  // announced a second time, and the setting must still count, this time read from the config
  // folder alone.
  const GameRun second = run_game(dir, script, fresh_store(dir));
  EXPECT_EQ(second.err.find("moved"), std::string::npos) << second.err;
  EXPECT_FALSE(has_line(second, "ad: second.banner shown"));
}

// An earlier install into ~/.local put the game's data where the store lives; its shipped
// settings are the game's, and must neither move into the user's config nor count as the user's.
TEST(UserSettings, AnEarlierInstallsDataInTheOldPlaceIsLeftAlone) {
  TempDir dir;
  const auto old_folder = dir.path() / "data/ironpolis";
  std::filesystem::create_directories(old_folder / "scenes");
  // This scene list is what sets the folder apart from the one in the test before, where a
  // settings.json with no game data beside it was moved. It has to be in place before the run,
  // because the game decides at start.
  std::ofstream(old_folder / "scenes/build.json") << R"({"scenes": ["MainMenu"]})";
  std::ofstream(old_folder / "settings.json") << R"({"ads.default": "no-fill"})";

  const GameRun run = run_game(dir, "frames 3\nclick play\nframes 2\n", fresh_store(dir));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err.find("moved"), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::exists(old_folder / "settings.json"));
  // Staying in the old place is not enough, since a copy in the config folder would count as the
  // user's own settings from then on.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "config/ironpolis/settings.json"));
  EXPECT_TRUE(has_line(run, "ad: second.banner shown")) << "the old install's settings were read as the user's";
}

TEST(AdSettings, ANamedFileThatDoesNotExistIsACommandLineError) {
  TempDir dir;
  auto args = fresh_store(dir);
  args.insert(args.end(), {"--ads-config", (dir.path() / "missing.json").string()});
  const GameRun run = run_game(dir, "frames 1\n", args);
  EXPECT_NE(run.exit_code, 0);
  // The refusal has to come before any scene is loaded, so that a mistyped path can't start a game
  // with other ads than the ones asked for.
  EXPECT_TRUE(run.lines("load: ").empty());
}

}  // namespace
