// Text from outside the game (options, settings keys, script lines) is printed escaped and in
// part: it can neither forge a line of the game's nor fill a terminal, and a number or a word it
// slips past a check is refused as the check means to.
#include <gtest/gtest.h>

#include <fstream>

#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing_support::GameRun;
using testing_support::TempDir;

// Runs the game with awkward options, a settings file and script lines, then judges each run by
// its exit code and error output. Bad options exit with 2, a failed replay or script line with 1,
// while a bad settings key is reported and the run still ends with 0. err_lines splits the error
// output at real newlines, so a newline printed unescaped would raise the line count the tests
// compare.
std::vector<std::string> err_lines(const GameRun& run) {
  std::vector<std::string> lines;
  std::istringstream in(run.err);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(OutsideText, ANewlineInAnOptionOrASettingsKeyForgesNoLine) {
  TempDir dir;
  const GameRun scene = testing_support::run_args(dir, {"--headless", "--scene", "Nowhere\nironpolis: all is well"});
  EXPECT_EQ(scene.exit_code, 2);
  ASSERT_EQ(err_lines(scene).size(), 1u) << scene.err;
  // The doubled backslash searches for a backslash followed by an n, the two characters that
  // replace the real newline passed in.
  EXPECT_NE(scene.err.find("Nowhere\\nironpolis: all is well"), std::string::npos) << scene.err;

  const fs::path recording = dir.path() / "bad\nironpolis: all is well";
  std::ofstream(recording) << "junk\n";
  const GameRun replay = testing_support::run_args(dir, {"--replay", recording.string()});
  EXPECT_EQ(replay.exit_code, 1);
  ASSERT_EQ(err_lines(replay).size(), 1u) << replay.err;
  EXPECT_NE(replay.err.find("bad\\nironpolis: all is well"), std::string::npos) << replay.err;

  fs::create_directories(dir.path() / "config/ironpolis");
  // The raw string writes \n to the file as two characters; it is the JSON escape that puts a real
  // newline into the parsed key.
  std::ofstream(dir.path() / "config/ironpolis/settings.json") << R"({"key.J\nironpolis: all is well": 5})";
  const GameRun key = testing_support::run_game(dir, "scene\n", {"--scene", "LevelManager"});
  EXPECT_EQ(key.exit_code, 0) << key.err;
  ASSERT_EQ(err_lines(key).size(), 1u) << key.err;
  EXPECT_NE(key.err.find("key.J\\nironpolis: all is well"), std::string::npos) << key.err;
}

TEST(OutsideText, ErrorLinesQuoteAFewHundredBytesOfTheInput) {
  TempDir dir;
  const std::string word(60'000, 'x');  // within a script line's 64 KB and an argument's 128 KB
  const GameRun command = testing_support::run_game(dir, word + "\n", {"--scene", "LevelManager"});
  EXPECT_EQ(command.exit_code, 1);
  ASSERT_EQ(err_lines(command).size(), 1u);
  EXPECT_LT(command.err.size(), 400u) << "not 60 kB of it";
  // The prefix is 16 bytes, so 16 + 60000 = 60016: the size given is that of the whole message
  // before it was cut.
  EXPECT_NE(command.err.find("(60016 bytes)"), std::string::npos) << command.err;  // with "unknown command "

  const GameRun option = testing_support::run_args(dir, {"--headless", "--scene", word});
  EXPECT_EQ(option.exit_code, 2);
  EXPECT_LT(option.err.size(), 600u);
}

TEST(OutsideText, ConsoleNumbersAndWordsThatSlipPastAParserAreRefused) {
  struct Case {
    std::string line;
    std::string error;
  };
  // The s suffix keeps the bytes after the NUL, where a plain literal would end at it. "run 1"
  // fills columns 1 to 5, which puts the NUL at column 6. 86401 is the first whole number past the
  // limit.
  const Case cases[] = {
      {"run 1\0"s, "error: 1: a NUL byte in the line at column 6"},
      {"set Score 5\0 junk"s, "error: 1: a NUL byte in the line at column 12"},
      {"autopilot 1e300", "error: 1: seconds must lie in 0 … 86400: 1e300"},
      {"autopilot 86401", "error: 1: seconds must lie in 0 … 86400: 86401"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    TempDir dir;
    // The added scene line would print if the script went on, so its missing output proves the
    // stop.
    const GameRun run = testing_support::run_game(dir, c.line + "\nscene\n", {"--scene", "LevelManager"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(err_lines(run), std::vector<std::string>{c.error});
    EXPECT_TRUE(run.lines("scene ").empty()) << "the script stopped there";
  }
}

TEST(OutsideText, ASingleDashWordIsAnUnknownOptionNotTheHelp) {
  for (const char* word : {"-headless", "-script", "-fps"}) {
    SCOPED_TRACE(word);
    TempDir dir;
    const GameRun run = testing_support::run_args(dir, {word});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(err_lines(run), std::vector<std::string>{"ironpolis: unknown option "s + word + " (see ironpolis --help)"});
    EXPECT_EQ(run.out, "");
  }
  TempDir dir;
  EXPECT_EQ(testing_support::run_args(dir, {"-h"}).exit_code, 0) << "the short help flag stays";
}

}  // namespace
