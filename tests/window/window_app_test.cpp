/*
 * Runs the game and checks its exit code, printed lines, error output and the screenshots it
 * writes. Most tests call game_args to put a small scene into a fresh TempDir, hand a script and
 * an environment to run_binary, and examine the GameRun that comes back. The launch helper starts
 * the process by hand instead, for runs that may not end by themselves, and leaves their output in
 * files. The settings panel test starts the game twice over one TempDir, because the settings file
 * saved there is what carries the choice across.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "platform/image/image_decoder.h"
#include "support/run_game.h"

using testing_support::GameRun;
using testing_support::run_binary;
using testing_support::TempDir;

namespace {

// A camera looking at a green wall, and a red button at the top left.
const char* kScene = R"({"objects": [
  {"name": "Env", "components": [{"type": "Environment", "sky": [0.2, 0.4, 0.8], "fogEnd": 0}]},
  {"name": "Eye", "components": [{"type": "Camera"}]},
  {"name": "Wall", "position": [0, 0, 10], "components": [{"type": "Shape", "size": [30, 30, 1], "colour": [0.1, 0.9, 0.1]}]},
  {"name": "pause", "components": [{"type": "UiRect", "anchor": "top_left", "width": 200, "height": 100,
                                    "colour": [0.9, 0.1, 0.1]}, {"type": "Button"}]}]})";

// Fills `dir` with the fixture and returns the arguments that point the game at it. Each ofstream
// is a temporary, closed at the end of its statement, so both files are complete on disk before
// the game starts.
std::vector<std::string> game_args(const TempDir& dir) {
  std::filesystem::create_directories(dir.path() / "assets" / "scenes");
  std::ofstream(dir.path() / "assets" / "scenes" / "build.json") << R"({"scenes": ["Fixture"]})";
  std::ofstream(dir.path() / "assets" / "scenes" / "Fixture.json") << kScene;
  return {"--assets", (dir.path() / "assets").string(), "--store", (dir.path() / "store.json").string()};
}

// The silent sound driver: a machine without a sound card would add its "no sound" line to stderr.
const std::vector<std::pair<std::string, std::string>> kOffscreen = {{"SDL_VIDEODRIVER", "offscreen"},
                                                                     {"ALSOFT_DRIVERS", "null"}};

TEST(WindowApp, AScriptRunsInTheWindowAndTakesScreenshotsOfWhatIsShown) {
  TempDir dir;
  const auto shot = dir.path() / "shot.png";
  // The two perf lines are taken after frame 5 and after frame 6, so the second one shows whether
  // a later frame still costs the same draw calls.
  const GameRun run =
      run_binary(dir, "frames 5\nperf\nframes 1\nperf\nscreenshot " + shot.string() + "\nscene\n", game_args(dir), kOffscreen);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.lines("scene "), std::vector<std::string>{"scene Fixture"});

  const auto perf = run.lines("perf ");
  ASSERT_EQ(perf.size(), 2u) << run.out;
  // A set merges equal counts, so comparing it with {2} below demands that both perf lines report
  // exactly 2.
  std::set<int> draw_calls;
  for (const std::string& line : perf) {
    double frame_ms = 0, p95 = 0, p99 = 0, scale = 0;
    int calls = 0, consumed = 0;
    char shadows[16] = {};
    // The result counts the six stored values; %n is not counted. %15s leaves room for the
    // terminator in the 16 bytes of `shadows`.
    ASSERT_EQ(std::sscanf(line.c_str(), "perf frame_ms=%lf draw_calls=%d p95_ms=%lf p99_ms=%lf render_scale=%lf shadows=%15s%n",
                          &frame_ms, &calls, &p95, &p99, &scale, shadows, &consumed),
              6)
        << line;
    // %n stored how many characters were read, so this fails when the perf line has anything after
    // the shadows value.
    EXPECT_EQ(std::size_t(consumed), line.size()) << line;
    EXPECT_GT(frame_ms, 0.0);
    EXPECT_GE(p99, p95);
    EXPECT_GT(p95, 0.0);
    EXPECT_EQ(scale, 1.0) << "High, the default";
    EXPECT_STREQ(shadows, "all");
    draw_calls.insert(calls);
  }
  // The wall in the main pass and the UI, every frame; the wall stands still, so after the first
  // frame the shadow map keeps it and draws nothing.
  EXPECT_EQ(draw_calls, (std::set<int>{2}));

  // The run has ended by now with exit code 0, so the file is read only after the game has
  // finished with it.
  const auto picture = iron::decode_image(testing_support::read_file(shot));
  ASSERT_NE(picture, nullptr) << "no PNG at " << shot;
  const int w = picture->width;
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(picture->height, 720);
  // Pixels lie row by row, four bytes each. In a picture 1280 wide, at(100, 50) is byte (50 * 1280
  // + 100) * 4 = 256400, and [0], [1], [2] from there are red, green and blue.
  auto at = [&](int x, int y) { return picture->rgba.data() + (std::size_t(y) * w + x) * 4; };
  const unsigned char* centre = at(w / 2, picture->height / 2);
  // Comparing channels with each other, not with 0.9 and 0.1 from the scene, leaves room for light
  // and sky to change the exact shade.
  EXPECT_GT(centre[1], 2 * centre[0]) << "the green wall fills the middle";
  // (100, 50) is half the 200 by 100 given to the button in kScene.
  const unsigned char* button = at(100, 50);
  EXPECT_GT(button[0], 2 * button[1]) << "the red button sits at the top left";
}

// Each case has its own TempDir, so no settings file reaches the next one. The window size is
// checked through the size of the screenshot, and the graphics choice through the end of the perf
// line. The last case also shows that bad settings do not stop the game: it exits with 0, keeps
// 1280x720, scale 1 and all shadows, and names each ignored setting on stderr.
TEST(WindowApp, TheWindowAndItsGraphicsComeFromTheSettingsAndTheCommandLineOverridesThem) {
  struct Case {
    const char* what;
    const char* settings;  // the user's settings.json
    std::vector<std::string> args;
    int width, height;
    const char* perf_tail;  // the end of the perf line
    const char* err;
  } cases[] = {
      {"the settings", R"({"window.size": "800x600", "graphics.preset": "low"})", {}, 800, 600,
       "render_scale=0.5 shadows=moving", ""},
      {"the command line over them", R"({"window.size": "800x600", "graphics.preset": "low"})",
       {"--window-size", "1024x768", "--quality", "medium"}, 1024, 768, "render_scale=0.75 shadows=all", ""},
      {"a part beside the preset", R"({"graphics.preset": "high", "graphics.shadows": "off"})", {}, 1280, 720,
       "render_scale=1 shadows=off", ""},
      {"bad values", R"({"window.size": "huge", "window.vsync": "sometimes", "graphics.render_scale": "2"})", {}, 1280,
       720, "render_scale=1 shadows=all",
       "ironpolis: ignoring setting 'window.size': must be <width>x<height> from 320x240 to 7680x4320, not huge\n"
       "ironpolis: ignoring setting 'window.vsync': must be on or off\n"
       "ironpolis: ignoring setting 'graphics.render_scale': must be a number from 0.5 to 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "config" / "ironpolis");
    std::ofstream(dir.path() / "config" / "ironpolis" / "settings.json") << c.settings;
    const auto shot = dir.path() / "shot.png";
    auto args = game_args(dir);
    // The options of the case come after those of the fixture. The settings file stays in place,
    // so the second case has 800x600 in the file and 1024x768 on the command line, and expects the
    // latter.
    args.insert(args.end(), c.args.begin(), c.args.end());
    const GameRun run = run_binary(dir, "frames 3\nperf\nscreenshot " + shot.string() + "\n", args, kOffscreen);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The whole error output is compared, so an empty `err` means that the game must print nothing
    // there.
    EXPECT_EQ(run.err, c.err);
    const auto perf = run.lines("perf ");
    ASSERT_EQ(perf.size(), 1u);
    // Only the end of the line is compared, because the frame times before it differ from run to
    // run.
    EXPECT_TRUE(perf[0].ends_with(c.perf_tail)) << perf[0];
    const auto picture = iron::decode_image(testing_support::read_file(shot));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->height, c.height);
  }
}

// Both runs use the same `dir`, and `args` names no preset. The low preset in the second run
// therefore has to come from the settings file that the first run wrote.
TEST(WindowApp, AGraphicsChoiceMadeInASettingsPanelIsThereAtTheNextStart) {
  TempDir dir;
  const std::vector<std::string> args = {"--store", (dir.path() / "store.json").string(), "--scene", "MainMenu"};
  const std::string box = "Canvas/settings_panel/Look_Box/";
  // Two taps on the preset button lead from the default, high, to low. The frames after them let
  // the perf line describe pictures drawn with the new choice.
  const GameRun choose = run_binary(
      dir, "run 2.5\ntap setting_btn\ntap " + box + "graphics_preset\ntap " + box + "graphics_preset\nframes 2\nperf\n",
      args, kOffscreen);
  ASSERT_EQ(choose.exit_code, 0) << choose.err;
  EXPECT_TRUE(choose.lines("perf ")[0].ends_with("render_scale=0.5 shadows=moving")) << "Low, drawn at once";
  std::ifstream saved(dir.path() / "config" / "ironpolis" / "settings.json");
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function named text instead of reading the file.
  const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find(R"("graphics.preset": "low")"), std::string::npos) << text;
  const GameRun next = run_binary(dir, "frames 2\nperf\n", args, kOffscreen);
  ASSERT_EQ(next.exit_code, 0) << next.err;
  EXPECT_TRUE(next.lines("perf ")[0].ends_with("render_scale=0.5 shadows=moving")) << next.lines("perf ")[0];
}

TEST(WindowApp, AScreenshotThatCannotBeWrittenFailsItsLine) {
  TempDir dir;
  const auto nowhere = dir.path() / "no-such-folder" / "shot.png";
  const GameRun run = run_binary(dir, "frames 1\nscreenshot " + nowhere.string() + "\nscene\n", game_args(dir), kOffscreen);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "error: 2: cannot write " + nowhere.string() + "\n");
  EXPECT_TRUE(run.lines("scene ").empty()) << "the script stops at the failing line";
}

TEST(WindowApp, WithoutADisplayItSaysSoAndRunsTheHeadlessConsole) {
  const std::vector<std::pair<std::string, std::string>> no_display[] = {
      {{"SDL_VIDEODRIVER", "no-such-display"}},
      // Nothing to show a window on: the library would fall back to an invisible one.
      {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"XDG_RUNTIME_DIR", ""}},
  };
  // Missing a display is not a failure: the same script must still run to its end with exit code 0
  // and print its scene line. The messages are searched for by fragments, so their other wording
  // may change.
  for (const auto& environment : no_display) {
    TempDir dir;
    const GameRun run = run_binary(dir, "scene\nframes 2\n", game_args(dir), environment);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("headless console"), std::string::npos) << run.err;
    EXPECT_EQ(run.lines("scene "), std::vector<std::string>{"scene Fixture"});
    // The script ran cleanly, so no line may read like one of its "error: <line>: …" reports.
    EXPECT_EQ(run.err.find("error:"), std::string::npos) << run.err;
  }
}

// A script error ends the run with code 1 and exactly one line on stderr. "perf now" has to give
// the usage message even here, so wrong arguments are reported ahead of the lack of a window.
TEST(WindowApp, PictureCommandsFailClearlyHeadless) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"screenshot out.png", "error: 2: screenshot needs the window; this run is headless"},
      {"perf", "error: 2: perf needs the window; this run is headless"},
      {"perf now", "error: 2: usage: perf"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    auto args = game_args(dir);
    args.push_back("--headless");
    const GameRun run = run_binary(dir, std::string("frames 1\n") + c.line + "\n", args);
    EXPECT_EQ(run.exit_code, 1) << c.line;
    EXPECT_EQ(run.err, std::string(c.error) + "\n") << c.line;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.png"));
  }
}

/// Starts the game with `game` as its arguments as a desktop launcher would: no terminal, standard
/// input from /dev/null, what it prints in out.txt and err.txt of `dir`. Returns the exit code, or
/// -1 when it was still running after `seconds` (it is then stopped).
int launch(const TempDir& dir, const std::vector<std::string>& game, double seconds) {
  std::vector<std::string> args = {IRONPOLIS_BINARY};
  args.insert(args.end(), game.begin(), game.end());
  // argv holds pointers into the strings of `args`, so `args` must not change from here on. execv
  // needs the null pointer at the end to find where the list stops.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  // The child leaves with _exit, so it neither runs the exit handlers of the test process nor
  // prints a second copy of its buffered output. Code 126 means that a stream could not be
  // redirected, 127 that the game could not be started.
  if (pid == 0) {
    if (!freopen("/dev/null", "r", stdin) || !freopen((dir.path() / "out.txt").c_str(), "w", stdout) ||
        !freopen((dir.path() / "err.txt").c_str(), "w", stderr))
      _exit(126);
    // Set in the child only, so the environment of the test process stays as it was.
    for (auto& [name, value] : kOffscreen) setenv(name.c_str(), value.c_str(), 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  // Looks every 0.05 seconds, about 60 times for a limit of 3 seconds, and returns as soon as the
  // game has ended.
  for (double waited = 0; waited < seconds; waited += 0.05) {
    // With WNOHANG waitpid returns 0 while the child runs. A child ended by a signal gives -2,
    // which keeps it apart from the -1 for a run that was still going.
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    usleep(50'000);
  }
  kill(pid, SIGTERM);
  // Waiting for the end collects the child and makes sure that its last line is in err.txt before
  // a caller reads it.
  waitpid(pid, &status, 0);
  return -1;
}

/// `extra` after the fixture's arguments.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& extra) {
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

TEST(WindowApp, StartedFromALauncherItStaysOpenAndReadsStdinOnlyWhenAskedTo) {
  TempDir dir;
  EXPECT_EQ(launch(dir, game_args(dir), 3.0), -1) << "still open: " << testing_support::read_file(dir.path() / "err.txt");
  // Standard input is /dev/null, so reading the script from it meets the end of the file at once.
  // The 20 seconds are only an upper limit.
  EXPECT_EQ(launch(dir, with(game_args(dir), {"--script", "-"}), 20.0), 0) << "an empty script ends the run";
}

// The shipped main menu logs its feed fetch, its ads and a failed host look-up (the shipped hosts
// do not resolve); a player sees none of it unless asked.
TEST(WindowApp, PlayPrintsNothingButProblemsAndTheLogOnlyWithVerbose) {
  TempDir dir;
  const std::vector<std::string> menu = {"--store", (dir.path() / "store.json").string()};
  // The one line the test's own stop adds.
  const std::string stopped = "ironpolis: stopped by SIGTERM\n";
  ASSERT_EQ(launch(dir, menu, 3.0), -1);
  EXPECT_EQ(testing_support::read_file(dir.path() / "out.txt"), "");
  EXPECT_EQ(testing_support::read_file(dir.path() / "err.txt"), stopped);

  // launch opens out.txt and err.txt with "w", which empties them, so the checks below see the
  // second run alone.
  ASSERT_EQ(launch(dir, with(menu, {"--verbose"}), 3.0), -1);
  const std::string verbose = testing_support::read_file(dir.path() / "out.txt");
  // rfind with position 0 can match only at the start, so this asks whether the output begins with
  // the load line.
  EXPECT_EQ(verbose.rfind("load: MainMenu\n", 0), 0u) << verbose;
  EXPECT_NE(verbose.find("\nlog: Fetching data\n"), std::string::npos) << verbose;
  EXPECT_EQ(testing_support::read_file(dir.path() / "err.txt"), stopped);
}

}  // namespace
