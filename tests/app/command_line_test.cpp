// The command line as users and their tools meet it: exit statuses, one clear line for each
// mistake, --version and --help.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/controls_help.h"
#include "app/script_console.h"
#include "platform/ui/ui_input.h"
#include "support/run_game.h"

namespace {

using testing_support::GameRun;
using testing_support::run_args;
using testing_support::TempDir;

// The newline that ends the text adds no empty line, while a blank line in the middle is kept:
// "a\n\nb\n" gives "a", "" and "b". Empty text gives no lines, so comparing with a one-element
// list proves that exactly one line was printed.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every mistake here ends with status 2 and one line that names the option or argument at fault
// and points to --help. Scripts that fail while running end with status 1 instead, as a later test
// shows.
TEST(CommandLine, ExitStatusAndMessageOfEachMistake) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* err;  // the one line on stderr
  };
  const Case cases[] = {
      {{"--fps", "abc"}, 2, "ironpolis: --fps: not a number: abc (see ironpolis --help)"},
      {{"--fps", "5000"}, 2, "ironpolis: --fps: must be a number from 1 to 1000, not 5000 (see ironpolis --help)"},
      {{"--fps"}, 2, "ironpolis: --fps: 1 required N missing (see ironpolis --help)"},
      {{"--seed", "-1"}, 2,
       "ironpolis: --seed: must be a whole number from 0 to 4294967295, not -1 (see ironpolis --help)"},
      {{"--seed", "7x"}, 2, "ironpolis: --seed: not a number: 7x (see ironpolis --help)"},
      {{"--bogus"}, 2, "ironpolis: unknown option --bogus (see ironpolis --help)"},
      {{"stray"}, 2, "ironpolis: unexpected argument stray (see ironpolis --help)"},
      {{"--headless", "--scene", "Nowhere"}, 2,
       "ironpolis: --scene: unknown scene Nowhere; the scenes are MainMenu, InappScene, LevelManager, Loading, "
       "MainScene (see ironpolis --help)"},
      {{"--headless", "--script", "/no/such/script.txt"}, 2,
       "ironpolis: --script: cannot read /no/such/script.txt (see ironpolis --help)"},
      {{"--window-size", "800"}, 2,
       "ironpolis: --window-size: must be <width>x<height> from 320x240 to 7680x4320, not 800 (see ironpolis --help)"},
      {{"--window-size", "100x100"}, 2,
       "ironpolis: --window-size: must be <width>x<height> from 320x240 to 7680x4320, not 100x100 (see ironpolis "
       "--help)"},
      {{"--window-size", "1280x720x2"}, 2,
       "ironpolis: --window-size: must be <width>x<height> from 320x240 to 7680x4320, not 1280x720x2 (see ironpolis "
       "--help)"},
      {{"--quality", "ultra"}, 2,
       "ironpolis: --quality: must be low, medium, high, auto or custom (see ironpolis --help)"},
      {{"--headless", "--ads-config", "/no/such/ads.json"}, 2,
       "ironpolis: --ads-config: File does not exist: /no/such/ads.json (see ironpolis --help)"},
  };
  for (const Case& c : cases) {
    // Labels a failure with the first argument and, if there is one, the second. front() needs at
    // least one argument, so a case with an empty list must not be added.
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    TempDir dir;
    const GameRun run = run_args(dir, c.args);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(lines_of(run.err), std::vector<std::string>{c.err});
    EXPECT_EQ(run.out, "") << "the game must not have started";
  }
}

// The folder exists but is empty, so the error has to name the file that could not be read inside
// it, here scenes/build.json, and not just the folder.
TEST(CommandLine, AnAssetsFolderWithoutScenesIsAUsageError) {
  TempDir dir;
  const GameRun run = run_args(dir, {"--headless", "--assets", dir.path().string()});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(lines_of(run.err), std::vector<std::string>{"ironpolis: --assets: " +
                                                        (dir.path() / "scenes/build.json").string() +
                                                        ": cannot read the build order (no such file) (see ironpolis --help)"});
}

TEST(CommandLine, ScriptsExitZeroAtTheirEndAndOneAtTheirFirstFailingLine) {
  struct Case {
    const char* script;
    int exit_code;
    std::vector<std::string> scene_lines;
    const char* err;
  };
  const Case cases[] = {
      {"scene\n", 0, {"scene MainMenu"}, ""},
      {"scene\nscen\nscene\n", 1, {"scene MainMenu"}, "error: 2: unknown command scen\n"},
      {"# a comment\n\nclick Nowhere\nscene\n", 1, {}, "error: 3: no active object Nowhere\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    TempDir dir;
    // The stream is a temporary that closes at the end of this statement, so the script is
    // completely written before the game opens it.
    std::ofstream(dir.path() / "script.txt") << c.script;
    // The store is kept in the temporary folder too, so each case begins without saved progress
    // and leaves none behind.
    const GameRun run = run_args(dir, {"--headless", "--store", (dir.path() / "store.json").string(), "--script",
                                       (dir.path() / "script.txt").string()});
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.lines("scene "), c.scene_lines);
    // Compares the whole of stderr, including its newline, so a successful script must print
    // nothing there.
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(CommandLine, VersionIsTheProjectsOwn) {
  TempDir dir;
  const GameRun run = run_args(dir, {"--version"});
  EXPECT_EQ(run.exit_code, 0);
  // The version is joined to the text at compile time, so IRONPOLIS_VERSION must be defined as a
  // quoted string.
  EXPECT_EQ(run.out, "ironpolis " IRONPOLIS_VERSION "\n");
}

TEST(CommandLine, HelpListsEveryConsoleCommandAndTheUsersFiles) {
  TempDir dir;
  const GameRun run = run_args(dir, {"--help"});
  ASSERT_EQ(run.exit_code, 0);
  for (const std::string& command : app::command_names()) {
    bool listed = false;
    // rfind with position 0 tests for a prefix, so a command counts as listed when a help line
    // begins with two spaces and its name. A mention in the middle of a sentence does not count.
    for (const std::string& line : lines_of(run.out)) listed |= line.rfind("  " + command, 0) == 0;
    EXPECT_TRUE(listed) << command << " is missing from:\n" << run.out;
  }
  // run_args points the user's folders into `dir`.
  for (const auto& file : {dir.path() / "data/ironpolis/store.json", dir.path() / "config/ironpolis/settings.json",
                           dir.path() / "config/ironpolis/ads.json"})
    EXPECT_NE(run.out.find(file.string()), std::string::npos) << file;
  EXPECT_NE(run.out.find("--version"), std::string::npos);
}

TEST(CommandLine, TheManualDescribesEveryConsoleCommand) {
  const auto manual = std::filesystem::path(IRONPOLIS_ASSET_DIR) / "../packaging/ironpolis.6.in";
  const std::string text = testing_support::read_file(manual);
  // Stops here if the manual could not be read; otherwise each command in turn would be reported
  // as missing from it.
  ASSERT_FALSE(text.empty()) << manual;
  for (const std::string& command : app::command_names()) {
    bool described = false;
    // The name must be followed by a space or the end of the line. For "tap", ".BI tap" and ".BI
    // tap x" count but ".BI tapes" does not. The length is compared first, so the character after
    // the name is read only when the line goes on.
    for (const std::string& line : lines_of(text))
      for (const char* macro : {".B ", ".BI ", ".BR "})
        described |= line.rfind(macro + command, 0) == 0 &&
                     (line.size() == std::string(macro).size() + command.size() ||
                      line[std::string(macro).size() + command.size()] == ' ');
    EXPECT_TRUE(described) << command << " has no entry in " << manual;
  }
}

// The controls table is what --help and the manual show; it must name every default binding, so
// a key added to the bindings cannot go unexplained, and only bindings that exist.
TEST(ControlsHelp, TheTableCoversEveryDefaultBindingAndNoOther) {
  // Sets make order and repetition irrelevant, and comparing them whole fails in both directions:
  // for a bound key the table leaves out and for a listed name that is not bound.
  std::set<std::string> bound, listed;
  for (const auto& [key, controls] : iron::KeyBindings::defaults()) bound.insert(key);
  for (const app::ControlHelp& c : app::controls()) {
    // One table row may name several bindings separated by commas. The names are not trimmed, so a
    // space after a comma would become part of the name and fail the comparison.
    std::istringstream names{std::string(c.bindings)};
    for (std::string name; std::getline(names, name, ',');) listed.insert(name);
  }
  EXPECT_EQ(listed, bound);
}

TEST(ControlsHelp, HelpAndTheManualListEachControlWithWhatItDoes) {
  TempDir dir;
  const GameRun run = run_args(dir, {"--help"});
  ASSERT_EQ(run.exit_code, 0);
  // This is the manual beside the built program, not the .in template the earlier test reads from
  // the source tree.
  const auto manual = std::filesystem::path(IRONPOLIS_BINARY).parent_path() / "packaging/ironpolis.6";
  const std::vector<std::string> man = lines_of(testing_support::read_file(manual));
  const auto controls_section = std::find(man.begin(), man.end(), ".SH CONTROLS");
  ASSERT_NE(controls_section, man.end()) << manual;
  // The manual writes each hyphen as a backslash and a hyphen, so the table's text gets the same
  // form before it is compared: "a-b" becomes "a\-b".
  const auto roff = [](std::string_view text) {
    std::string escaped;
    for (char ch : text) escaped += ch == '-' ? std::string("\\-") : std::string(1, ch);
    return escaped;
  };
  for (const app::ControlHelp& c : app::controls()) {
    bool on_one_line = false;
    // The input and its action must stand on the same line; finding them on two different lines is
    // not enough.
    for (const std::string& line : lines_of(run.out))
      on_one_line |= line.find(c.input) != std::string::npos && line.find(c.action) != std::string::npos;
    EXPECT_TRUE(on_one_line) << c.input << " is missing from --help:\n" << run.out;
    // The search begins at the CONTROLS heading, so an entry with the same name in an earlier
    // section cannot match.
    const auto entry = std::find(controls_section, man.end(), ".B " + roff(c.input));
    ASSERT_NE(entry, man.end()) << c.input << " has no entry in " << manual;
    // The action must be the whole line directly after its entry. If the entry is the manual's
    // last line, an empty text is compared instead of reading past the end.
    EXPECT_EQ(entry + 1 != man.end() ? entry[1] : "", roff(c.action)) << c.input;
  }
}

}  // namespace
