// --record and --replay: a session is written as it is played and played again to the same lines
// and store; a file this build cannot play is refused with the reason.
#include <gtest/gtest.h>

#include <sstream>

#include "app/recording.h"
#include "support/run_game.h"

using testing_support::GameRun;
using testing_support::read_file;
using testing_support::run_args;
using testing_support::run_game;
using testing_support::TempDir;

namespace {

// Checks recordings at two levels. The first tests run the whole game, once recording and again
// replaying, and compare printed lines, exit codes and store files. The later ones mostly work in
// memory, passing entries through the writer and reader, or giving the reader a valid first line
// followed by something it must refuse. Every run has its own temporary folder, and where a played
// store and a replayed one are compared they have separate paths, so neither can overwrite the
// other.
std::vector<std::string> headless(const TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), {"--headless", "--store", (dir.path() / "store.json").string()});
  return args;
}

// A mission played with a key, fingers, the autopilot, console commands and queries between frames.
const char* kSession = R"(set CurrentLevel 1
frames 1
key Return
state
run 1
damage Enemy1_1 100
run 0.5
state
show Hero1
autopilot 20
get Score
state
)";

TEST(Recording, AHeadlessSessionReplaysToTheSameLinesAndStore) {
  TempDir dir;
  const auto recording = (dir.path() / "session.rec").string();
  // The session is fed in as a script, while the replay below gets only the recording, so
  // everything it prints has to come from that file.
  const GameRun played = run_game(dir, kSession, {"--store", (dir.path() / "played.json").string(), "--scene", "MainScene",
                                                  "--record", recording});
  ASSERT_EQ(played.exit_code, 0) << played.err;
  // These checks come before the comparison because two runs that both did nothing would also
  // match. They prove that the autopilot reported and that the Return key really started the
  // mission timer.
  ASSERT_FALSE(played.lines("autopilot ").empty()) << played.out;
  ASSERT_NE(played.lines("state ").at(0).find(" time_run=1 "), std::string::npos) << "the key closed the briefing";
  // The key has to be stored as keyboard input and not as the console line that caused it, so the
  // replay sends it in by the same way as a real key press.
  EXPECT_NE(read_file(recording).find("[\"key-down\",\"Return\"]"), std::string::npos) << "taken where the keyboard's keys are";

  const auto replayed_store = dir.path() / "replayed.json";
  const GameRun replayed = run_args(dir, {"--headless", "--replay", recording, "--store", replayed_store.string()});
  ASSERT_EQ(replayed.exit_code, 0) << replayed.err;
  EXPECT_EQ(replayed.out, played.out) << "every line again: loads, logs, ads, queries, the autopilot's report";
  EXPECT_EQ(read_file(replayed_store), read_file(dir.path() / "played.json"));

  SCOPED_TRACE("without --store the replay plays into a temporary copy of the recorded store");
  // No store is named here, so the game has to find one for itself. Equal output shows it began
  // from the recorded values, and the check below shows that the default store was not created on
  // the way.
  const GameRun again = run_args(dir, {"--headless", "--replay", recording});
  ASSERT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(again.out, played.out);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "ironpolis" / "store.json")) << "the player's store stays untouched";
}

TEST(Recording, AReplayStartsFromTheRecordedStoreAndSaysWhereTheGameLeavesTheRecording) {
  TempDir dir;
  const auto recording = (dir.path() / "session.rec").string();
  const auto store = dir.path() / "played.json";
  // Starting from 1000 makes the source of the score visible: the one kill adds 100, giving 1100,
  // a number that a replay from an empty store could not reach.
  std::ofstream(store) << R"({"Score": 1000, "CurrentLevel": 1})";
  const GameRun played = run_game(dir, "frames 1\ntap Continue\ndamage Enemy1_1 100\nrun 1\nget Score\n",
                                  {"--store", store.string(), "--scene", "MainScene", "--record", recording});
  ASSERT_EQ(played.exit_code, 0) << played.err;
  ASSERT_EQ(played.lines("get "), std::vector<std::string>{"get Score=1100"});

  // If the replay read this file it would print 105 and not 1100. The file is compared again
  // afterwards to show that the replay did not write to it either.
  std::ofstream(store) << R"({"Score": 5})";  // what the player has now plays no part
  const GameRun replayed = run_args(dir, {"--headless", "--replay", recording});
  EXPECT_EQ(replayed.lines("get "), std::vector<std::string>{"get Score=1100"}) << replayed.err;
  EXPECT_EQ(read_file(store), R"({"Score": 5})");

  // The same file with the kill taken out: the game ends with less than was recorded.
  std::string text = read_file(recording);
  const auto kill = text.find("[\"command\",\"damage Enemy1_1 100\"]\n");
  ASSERT_NE(kill, std::string::npos);
  // Removes the whole line with its newline, so that no blank line is left among the entries. With
  // the line at offset 500 and its newline at 533, the count is 533 + 1 - 500 = 34 characters.
  text.erase(kill, text.find('\n', kill) + 1 - kill);
  std::ofstream(dir.path() / "changed.rec") << text;
  const GameRun changed = run_args(dir, {"--headless", "--replay", (dir.path() / "changed.rec").string()});
  // Without the kill the score stays at 1000 while the recording's end still holds 1100, so the
  // replay must report the difference and fail, even though each remaining line could be played.
  EXPECT_EQ(changed.exit_code, 1);
  EXPECT_NE(changed.err.find("replay: frame "), std::string::npos) << changed.err;
  EXPECT_NE(changed.err.find("the game took another course: it ended with the store"), std::string::npos) << changed.err;
}

TEST(Recording, AReplayTakesNoOptionThatWouldChangeIt) {
  TempDir dir;
  const auto recording = (dir.path() / "session.rec").string();
  // A real recording is made first, so the refusals below can't be put down to a missing or
  // unreadable file.
  ASSERT_EQ(run_game(dir, "frames 2\n", {"--scene", "MainScene", "--record", recording}).exit_code, 0);
  for (const char* option : {"--seed", "--fps", "--scene", "--script"}) {
    SCOPED_TRACE(option);
    // Each option gets a value of a fitting form, so that the message is about the option itself
    // and not about a bad value. Exit code 2 marks a command line error, where a recording that
    // can't be played gives 1.
    const std::string value = std::string(option) == "--scene" ? "MainScene" : std::string(option) == "--script" ? "-" : "3";
    const GameRun run = run_args(dir, headless(dir, {"--replay", recording, option, value}));
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, std::string("ironpolis: --replay takes no ") + option +
                           ": the recording holds the run (see ironpolis --help)\n");
  }
}

// ---- The file ----

std::string start_line(const std::string& build = app::build_name(), int version = app::kRecordingVersion) {
  return R"({"recording": "ironpolis", "version": )" + std::to_string(version) + R"(, "build": ")" + build +
         R"(", "seed": 7, "scene": "MainScene", "fps": 30, "settings": [["a", "b"]], "store": {"Score": 3}})" "\n";
}

TEST(RecordingFile, WhatIsWrittenIsReadBackExactly) {
  app::RecordingStart start{.seed = 9, .scene = "MainMenu", .fps = 30, .settings = {{"feed_host", "h"}}, .store = {{"Score", -4}}};
  using Kind = app::RecordedEntry::Kind;
  // The length is given because the text holds a zero byte: eight signature bytes, the zero and
  // 0xff make 10. Without it the string would end before the zero, and the hardest bytes would go
  // untested.
  const std::string picture = std::string("\x89PNG\r\n\x1a\n\0\xff", 10);  // no UTF-8: kept as bytes
  // The values sit where a text format could lose something: decimals with no exact binary form, a
  // negative origin, a command mixing valid UTF-8 with a stray byte, and the largest 32-bit store
  // value. The end entry has to stay last, because the reader refuses anything after it.
  std::vector<app::RecordedEntry> entries = {
      {.kind = Kind::kScreen, .screen = {1.5f, {-3.25f, 0, 1493.33f, 720}}},
      {.kind = Kind::kInput, .input = {iron::TakenInput::Kind::kTouchDown, "finger3", 0.1f, 719.9f}},
      {.kind = Kind::kInput, .input = {iron::TakenInput::Kind::kAxis, "pad.leftx", 0, 0, -0.333f}},
      {.kind = Kind::kHttp, .number = 4, .status = 404, .text = "http://h/x.png", .body = picture, .error = "404 Not Found"},
      {.kind = Kind::kCommand, .text = "count \xc3\xa9t\xe9"},
      {.kind = Kind::kFrame, .seconds = 1.0 / 60},
      {.kind = Kind::kEnd, .store = {{"Score", 2147483647}}},
  };
  std::ostringstream text;
  app::RecordingWriter writer(text, start);
  for (auto& e : entries) writer.write(e);
  EXPECT_EQ(text.str().rfind("{\"recording\":\"ironpolis\",\"version\":1,", 0), 0u) << "the file says what it is first";

  const app::Recording read = app::read_recording(text.str());
  EXPECT_EQ(read.start.seed, 9u);
  EXPECT_EQ(read.start.scene, "MainMenu");
  EXPECT_EQ(read.start.settings, start.settings);
  EXPECT_EQ(read.start.store, start.store);
  ASSERT_EQ(read.entries.size(), entries.size());
  // Floats are compared for equality on purpose, here and below. A writer that printed too few
  // digits would pass a tolerance check and still let a replay drift away from the session.
  EXPECT_EQ(read.entries[0].screen.area.w, 1493.33f);
  EXPECT_EQ(read.entries[1].input.kind, iron::TakenInput::Kind::kTouchDown);
  EXPECT_EQ(read.entries[1].input.y, 719.9f);
  EXPECT_EQ(read.entries[2].input.value, -0.333f);
  EXPECT_EQ(read.entries[3].body, picture);
  EXPECT_EQ(read.entries[3].error, "404 Not Found");
  EXPECT_EQ(read.entries[4].text, entries[4].text);
  // Written as 0.016667, a step would be off by about 0.0000003 s, and such errors add up frame
  // after frame until a timer ends on a different frame.
  EXPECT_EQ(read.entries[5].seconds, 1.0 / 60) << "time steps exactly, not rounded";
  EXPECT_EQ(read.entries[6].store, entries[6].store);
}

TEST(RecordingFile, AFileThisBuildCannotPlayIsRefusedWithTheReason) {
  // Each case has one thing wrong and names the words that must appear in the message. The limits
  // are tried just outside or far outside: 2147483648 is one more than a 32-bit int holds, and
  // 86400 is a day of seconds where one is the most allowed.
  const struct {
    const char* what;
    std::string text;
    std::string says;
  } cases[] = {
      {"empty", "", "empty: not an ironpolis recording"},
      {"another program's file", "{\"scenes\": []}\n", "line 1: not an ironpolis recording"},
      {"another format version", start_line(app::build_name(), 2), "a recording of format version 2; this build plays version 1"},
      {"another build", start_line("ironpolis 0.1.0 web-wasm32"), "recorded by ironpolis 0.1.0 web-wasm32; this is " + app::build_name()},
      {"cut mid-line", start_line() + "[\"frame\", 0.01", "line 2: not a JSON value"},
      {"an unknown entry", start_line() + "[\"teleport\", 1]\n", "line 2: unknown entry teleport"},
      {"a frame of a day", start_line() + "[\"frame\", 86400]\n", "line 2: a frame's seconds must lie in 0 … 1"},
      {"a negative frame", start_line() + "[\"frame\", -0.1]\n", "line 2: a frame's seconds must lie in 0 … 1"},
      {"a point far away", start_line() + "[\"move\", \"mouse\", 1e9, 0]\n", "line 2: x must lie in"},
      {"too few values", start_line() + "[\"key-down\"]\n", "line 2: key-down takes 1 values"},
      {"a text that is a number", start_line() + "[\"command\", 5]\n", "line 2: the line must be a text"},
      {"broken bytes", start_line() + "[\"command\", {\"bytes\": \"#!\"}]\n", "line 2: the line must be a text"},
      {"a store value past 32 bits", start_line() + "[\"end\", {\"Score\": 2147483648}]\n", "line 2: a store value is out of range"},
      {"an entry after the end", start_line() + "[\"end\", {}]\n[\"frame\", 0]\n", "line 3: an entry after the end"},
      {"a settings list of numbers", R"({"recording": "ironpolis", "version": 1, "build": ")" + app::build_name() +
                                         R"(", "seed": 1, "scene": "S", "fps": 60, "settings": [1], "store": {}})",
       "line 1: settings must be a list of [key, value]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      app::read_recording(c.text);
      // Reached only when the reader accepts the text. Only RecordingError is caught, so any other
      // exception fails the test as well.
      ADD_FAILURE() << "read without complaint";
    } catch (const app::RecordingError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(RecordingFile, TheGameRefusesAFileItCannotPlayAndRunsNothing) {
  TempDir dir;
  std::ofstream(dir.path() / "web.rec") << start_line("ironpolis 0.1.0 web-wasm32");
  const GameRun run = run_args(dir, headless(dir, {"--replay", (dir.path() / "web.rec").string()}));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "ironpolis: cannot replay " + (dir.path() / "web.rec").string() +
                         ": recorded by ironpolis 0.1.0 web-wasm32; this is " + app::build_name() +
                         ", and only the build that made a recording plays it to the same end\n");
  // Empty output means that not even a scene load was printed before the refusal.
  EXPECT_EQ(run.out, "");
}

}  // namespace
