/*
 * Puts a small shell script named xdg-open into a temporary directory, makes that directory the
 * whole of PATH, and reads back from a text file which arguments iron::open_with_system handed
 * over. Each test builds its FakeOpener before the call, because the script has to be on PATH by
 * then, and the destructor puts the old PATH back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/system_opener.h"
#include "support/run_game.h"

namespace {

// A stand-in opener on PATH that writes down the arguments it was given, one a line.
class FakeOpener {
 public:
  // old_path_ is read before the body replaces PATH, and log_ is built from dir_, so dir_ must
  // stay declared first.
  FakeOpener() : log_(dir_.path() / "opened.txt"), old_path_(std::getenv("PATH")) {
    const auto script = dir_.path() / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << log_.string() << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    setenv("PATH", dir_.path().c_str(), 1);
  }
  ~FakeOpener() { setenv("PATH", old_path_.c_str(), 1); }

  /// What the opener wrote, waiting a while for it to run; empty when it never ran.
  std::string arguments() const {
    // At most 200 waits of 10 ms, so an opener that never runs costs about two seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(log_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let it finish writing
    return testing_support::read_file(log_);
  }

 private:
  testing_support::TempDir dir_;
  std::filesystem::path log_;
  std::string old_path_;
};

TEST(SystemOpener, PassesAWebAddressAsOneArgumentWithoutAShell) {
  FakeOpener opener;
  // A shell would expand the $(…) and the backticks and split at the semicolon, so an unchanged
  // line proves the address went through as plain data.
  const std::string url = "https://store.example/app?id=1&ref=$(touch${IFS}/tmp/ironpolis-pwned);x=`id`";
  ASSERT_TRUE(iron::open_with_system(url));
  EXPECT_EQ(opener.arguments(), url + "\n");
  EXPECT_FALSE(std::filesystem::exists("/tmp/ironpolis-pwned"));
}

TEST(SystemOpener, LeavesTheGamesChildProcessesAndTheirSignalAlone) {
  FakeOpener opener;
  ASSERT_TRUE(iron::open_with_system("https://store.example/app"));
  EXPECT_EQ(opener.arguments(), "https://store.example/app\n");
  struct sigaction child_signal {};
  ASSERT_EQ(::sigaction(SIGCHLD, nullptr, &child_signal), 0);
  EXPECT_EQ(child_signal.sa_handler, SIG_DFL) << "the game would no longer see its own children end";
  // With WNOHANG, waitpid gives 0 for a child still running and a pid for one that ended; -1 with
  // ECHILD means there are no children at all.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "the opener left a child behind";
  EXPECT_EQ(errno, ECHILD);
}

TEST(SystemOpener, RefusesWhatIsNotAWebAddress) {
  FakeOpener opener;
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "--help", "https://a.example/ -x"})
    EXPECT_FALSE(iron::open_with_system(url)) << url;
  EXPECT_EQ(opener.arguments(), "") << "the opener never ran";
}

}  // namespace
