// The console's history file, whatever is found at its place, neither hangs the prompt's start
// and end nor is read without bound.
#include "platform/terminal/line_editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "platform/game_file.h"

namespace {

namespace fs = std::filesystem;

struct OddHistory {
  const char* name;
  std::function<void(const fs::path&)> make;
};

// GoogleTest finds this by its name and prints the case's name with it when a test fails.
void PrintTo(const OddHistory& c, std::ostream* out) { *out << c.name; }

class OddHistoryFiles : public testing::TestWithParam<OddHistory> {};

TEST_P(OddHistoryFiles, NeitherHoldTheStartNorTheEndAndStayAsTheyWere) {
  // The process id keeps test programs running at the same time out of each other's folder;
  // anything left there under a reused id is removed first.
  const fs::path folder = fs::temp_directory_path() / ("ironpolis-history-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path history = folder / "console_history";
  GetParam().make(history);
  // symlink_status looks at the link itself, so the DevZero case stays a symlink here. Following
  // it would report the device and miss a link replaced by something else.
  const auto kind = fs::symlink_status(history).type();
  { iron::LineEditor editor("> ", {"help"}, history); }  // returns: a FIFO would block both ways
  EXPECT_EQ(fs::symlink_status(history).type(), kind);
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddHistoryFiles,
    testing::Values(OddHistory{"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
                    OddHistory{"Folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
                    OddHistory{"DevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
                    OddHistory{"Oversized",
                               [](const fs::path& p) {
                                 std::ofstream(p) << "help\n";
                                 // Growing the file fills it with zero bytes, so it ends up
                                 // exactly one byte over the limit without writing them all out.
                                 fs::resize_file(p, iron::kMaxHistoryBytes + 1);
                               }}),
    [](const testing::TestParamInfo<OddHistory>& info) { return std::string(info.param.name); });

}  // namespace
