// A session played in the offscreen window with synthetic input events, recorded, and replayed
// headless to the same store and the same state lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/headless_runner.h"
#include "app/recording.h"
#include "app/window_runner.h"
#include "platform/window/window.h"
#include "support/run_game.h"

using testing_support::read_file;
using testing_support::TempDir;

namespace {

using K = iron::InputEvent::Kind;

std::vector<std::string> lines_starting(const std::string& text, const std::vector<std::string>& prefixes) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    for (auto& p : prefixes)
      if (line.rfind(p, 0) == 0) found.push_back(line);
  return found;
}

TEST(WindowReplay, ASessionPlayedInTheWindowReplaysHeadlessToTheSameStoreAndStateLines) {
  TempDir dir;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
    setenv(folder, (dir.path() / folder).c_str(), 1);
  const auto script = dir.path() / "script.txt";
  std::ofstream(script) << "set CurrentLevel 1\nframes 8\nstate\nframes 30\nshow Hero1\nframes 30\nshow Hero1\nstate\n"
                           "frames 20\nstate\nstore\n";
  const auto recording = dir.path() / "session.rec";

  app::WindowRunOptions window;
  window.fixed_fps = true;
  window.play = false;
  window.game.assets = IRONPOLIS_ASSET_DIR;
  window.game.scene = "MainScene";
  window.game.script = script.string();
  window.game.store = dir.path() / "played.json";
  window.game.record = recording;
  // Return closes the briefing, the mouse walks the hero up the street on the Move stick, Escape
  // pauses: each posted to the window as the system would send it, before the frame named.
  std::vector<std::pair<std::uint64_t, iron::InputEvent>> events = {
      {3, {K::kKeyDown, "Return"}}, {5, {K::kKeyUp, "Return"}}, {10, {K::kPointerDown, "mouse", 150, 570}}};
  for (std::uint64_t i = 1; i <= 30; ++i) events.push_back({10 + i, {K::kPointerMove, "mouse", 150, 570 - 3.5f * float(i)}});
  events.push_back({41, {K::kPointerUp, "mouse", 150, 465}});
  events.push_back({60, {K::kKeyDown, "Escape"}});
  events.push_back({62, {K::kKeyUp, "Escape"}});
  window.before_input = [&](iron::Window& w, std::uint64_t frame) {
    for (auto& [at, event] : events)
      if (at == frame) w.post(event);
  };
  std::ostringstream played, played_err;
  const auto code = app::run_in_window(window, played, played_err);
  ASSERT_TRUE(code.has_value()) << played_err.str();
  ASSERT_EQ(*code, 0) << played_err.str();

  app::HeadlessOptions replay;
  replay.assets = IRONPOLIS_ASSET_DIR;
  replay.replay = std::make_shared<app::Recording>(app::read_recording_file(recording));
  replay.scene = replay.replay->start.scene;
  replay.fps = replay.replay->start.fps;
  replay.store = dir.path() / "replayed.json";
  std::ostringstream replayed, replayed_err;
  ASSERT_EQ(app::run_headless(replay, replayed, replayed_err), 0) << replayed_err.str();

  const std::vector<std::string> kinds = {"state ", "show ", "store "};
  const auto lines = lines_starting(played.str(), kinds);
  EXPECT_EQ(lines_starting(replayed.str(), kinds), lines);
  EXPECT_EQ(read_file(dir.path() / "replayed.json"), read_file(dir.path() / "played.json"));

  // The events played their part: the briefing closed, the hero walked, the game paused.
  ASSERT_EQ(lines.size(), 6u) << played.str();
  EXPECT_NE(lines[0].find(" time_run=1 "), std::string::npos) << lines[0];
  EXPECT_NE(lines[1], lines[2]) << "the hero moved between the two looks";
  EXPECT_NE(lines[4].find(" timescale=1e-05"), std::string::npos) << lines[4];
}

}  // namespace
