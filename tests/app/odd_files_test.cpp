// Every file the game reads, put where it looks for it as something no file should be: the game
// never hangs, never reads without bound, and names the file and what is wrong with it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <thread>

#include "platform/game_file.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::TempDir;

// A floor and a walker: a scene with a walkable surface.
constexpr const char* kYard = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Walker", "position": [-10, 0, 0], "components": [{"type": "NavAgent", "speed": 4}]}
]})";

// Puts unusable things where the game expects its files and runs the game on them as a separate
// process. One table lists ways to spoil a path, the other the paths with the outcome expected for
// each, and all_cases() crosses the two into the parameters of OddFiles. A script's path comes
// from the command line, so OddScripts pairs some of the same oddities with its own exit codes and
// messages. The last test covers the special files that do work as scripts.
struct Oddity {
  const char* name;
  // The path must not exist yet, since mkfifo and create_symlink fail on an existing one, but its
  // parent folder must. Only Oversized uses cap.
  std::function<void(const fs::path&, std::size_t cap)> make;
  const char* problem;  // how the game names it; "larger than" is followed by the cap
};

// OddScripts picks entries by index, so a new oddity belongs at the end.
const Oddity kOddities[] = {
    {"Fifo", [](const fs::path& p, std::size_t) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file (a FIFO)"},
    {"Folder", [](const fs::path& p, std::size_t) { fs::create_directories(p / "inside"); }, "not a regular file (a folder)"},
    {"DevZero", [](const fs::path& p, std::size_t) { fs::create_symlink("/dev/zero", p); }, "not a regular file (a device)"},
    {"Oversized",
     [](const fs::path& p, std::size_t cap) {
       // The temporary stream closes at the end of this statement, so the brace is written before
       // the file is stretched. One byte over the cap is the smallest size that must be refused.
       std::ofstream(p) << "{";
       fs::resize_file(p, cap + 1);  // sparse: costs no disk
     },
     "larger than "},
    // Permissions do not stop root; a loop of links stops everyone.
    {"Unreadable", [](const fs::path& p, std::size_t) { fs::create_symlink(p.filename(), p); },
     "cannot open it: Too many levels of symbolic links"},
};

struct Kind {
  const char* name;
  const char* file;  // where the game looks for it, under the run's folder
  // Must be the limit the game applies to this file: Oversized is built from it, and the expected
  // message quotes it in MB.
  std::size_t cap;
  int exit_code;
  const char* said;  // the start of the line that names the file ("" when the game just goes on)
  std::vector<std::string> args = {};
};

// Without a usable scene or build order there is nothing to play, so those runs end with 1 and 2.
// The other files can be done without, and the run still exits with 0.
const Kind kKinds[] = {
    {"Scene", "assets/scenes/Yard.json", iron::kMaxSceneBytes, 1, "error: 0: "},
    {"BuildOrder", "assets/scenes/build.json", iron::kMaxSceneBytes, 2, "ironpolis: --assets: "},
    {"WalkableSurface", "assets/scenes/Yard.navmesh", iron::kMaxWalkableSurfaceBytes, 0, ""},
    {"ShippedSettings", "assets/settings.json", iron::kMaxSettingsBytes, 0, "ironpolis: ignoring settings file "},
    {"Settings", "config/ironpolis/settings.json", iron::kMaxSettingsBytes, 0, "ironpolis: ignoring settings file "},
    {"AdSettings", "config/ironpolis/ads.json", iron::kMaxSettingsBytes, 0, "ironpolis: ignoring settings file "},
    {"Store", "data/ironpolis/store.json", std::size_t{1} << 20, 0, "ironpolis: settings store "},
};

struct Case {
  Kind kind;
  Oddity oddity;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing parameter as, say,
// "StoreFifo"; otherwise it would dump the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.kind.name << c.oddity.name; }

class OddFiles : public testing::TestWithParam<Case> {};

TEST_P(OddFiles, AreNamedAndPassedOverWithoutHangingOrReadingThemWhole) {
  const Case& c = GetParam();
  TempDir dir;
  fs::create_directories(dir.path() / "assets/scenes");
  fs::create_directories(dir.path() / "config/ironpolis");
  fs::create_directories(dir.path() / "data/ironpolis");
  // A good build order and scene are written first, so the file under test is the only thing wrong
  // in the run.
  std::ofstream(dir.path() / "assets/scenes/build.json") << R"({"scenes": ["Yard"]})";
  std::ofstream(dir.path() / "assets/scenes/Yard.json") << kYard;
  const fs::path odd = dir.path() / c.kind.file;
  // Clears the good file just written when that is the one to spoil; for a file that is not there,
  // remove() does nothing.
  fs::remove(odd);
  c.oddity.make(odd, c.kind.cap);

  const GameRun run = testing_support::run_game(dir, "frames 3\nscene\n", {"--assets", (dir.path() / "assets").string()});
  EXPECT_EQ(run.exit_code, c.kind.exit_code) << run.err;
  if (c.kind.exit_code == 0) {
    EXPECT_EQ(run.lines("scene "), std::vector<std::string>{"scene Yard"}) << "the game played on";
  }
  // Only the walkable surface has an empty text: the game must stay silent about it, so there is
  // no message to check below.
  if (*c.kind.said == '\0') {
    EXPECT_EQ(run.err, "") << "rebuilt from the scene without a word";
    return;
  }
  std::string problem = c.oddity.problem;
  // The shift turns bytes into whole megabytes: the store's cap of 1 << 20 gives "larger than 1
  // MB".
  if (problem == "larger than ") problem += std::to_string(c.kind.cap >> 20) + " MB";
  EXPECT_EQ(run.err.rfind(c.kind.said, 0), 0u) << run.err;
  EXPECT_NE(run.err.find(odd.string()), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(problem), std::string::npos) << run.err;
  // Exactly one line for the whole run, so the complaint must not come back with each of the three
  // frames.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

std::vector<Case> all_cases() {
  std::vector<Case> cases;
  // Seven kinds times five oddities make 35 cases, each of which starts the game once.
  for (const Kind& k : kKinds)
    for (const Oddity& o : kOddities) cases.push_back({k, o});
  return cases;
}

// Test names must be unique and may hold only letters, digits and underscores, which the name
// fields of both tables have to respect.
INSTANTIATE_TEST_SUITE_P(Cases, OddFiles, testing::ValuesIn(all_cases()), [](const testing::TestParamInfo<Case>& info) {
  return std::string(info.param.kind.name) + info.param.oddity.name;
});

struct ScriptCase {
  Oddity oddity;
  int exit_code;
  const char* said;
};

void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.oddity.name; }

class OddScripts : public testing::TestWithParam<ScriptCase> {};

TEST_P(OddScripts, AreRefusedAndRunNothing) {
  const ScriptCase& c = GetParam();
  TempDir dir;
  const fs::path odd = dir.path() / "odd-script.txt";
  c.oddity.make(odd, iron::kMaxScriptBytes);
  const GameRun run = testing_support::run_args(dir, {"--headless", "--script", odd.string()});
  EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
  EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  // /dev/zero and the oversized script hold far more than this, so an error message that echoed
  // the script would fail here.
  EXPECT_LT(run.err.size(), 1000u) << "never the input itself";
}

// Entry 0, the FIFO, is left out because it is a valid script source, as the next test shows.
// /dev/zero never sends a newline, so the limit on line length is what stops it.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddScripts,
    testing::Values(ScriptCase{kOddities[1], 2, "is a folder, not a script"},
                    ScriptCase{kOddities[2], 1, "error: 1: the line is longer than 64 KB"},
                    ScriptCase{kOddities[3], 1, "(larger than 64 MB)"},
                    ScriptCase{kOddities[4], 2, "cannot read"}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.oddity.name); });

TEST(OddScripts, AFifoIsStreamedAsItComesAndDevNullIsAnEmptyScript) {
  TempDir dir;
  const fs::path fifo = dir.path() / "script.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing blocks until someone opens it for reading, so this needs its own
  // thread while run_args starts the game. Closing the stream gives the game the end of its
  // script.
  std::thread writer([&] { std::ofstream(fifo) << "scene\nget Score\n"; });
  const GameRun run = testing_support::run_args(dir, {"--headless", "--scene", "LevelManager", "--script", fifo.string()});
  writer.join();
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.lines("scene "), std::vector<std::string>{"scene LevelManager"});
  const GameRun empty = testing_support::run_args(dir, {"--headless", "--script", "/dev/null"});
  EXPECT_EQ(empty.exit_code, 0) << empty.err;
}

}  // namespace
