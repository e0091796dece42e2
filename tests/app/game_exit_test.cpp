// How a game ends when it is asked to (a signal) or cannot start (another game holds its store):
// nothing the player did is lost, and nothing of the other game is touched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The game headless on a script piped to it, running until the test ends it.
class RunningGame {
 public:
  /// `file_bytes_limit` > 0 makes every write to a file past that size fail, as a full disk would.
  RunningGame(const TempDir& dir, const fs::path& store, std::vector<std::string> args = {}, rlim_t file_bytes_limit = 0) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe");
    args.insert(args.begin(), {IRONPOLIS_BINARY, "--headless", "--scene", "LevelManager", "--store", store.string()});
    const auto state = (dir.path() / "state").string();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(out[1], STDERR_FILENO);
      for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
      ::setenv("XDG_STATE_HOME", state.c_str(), 1);
      if (file_bytes_limit > 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
        const rlimit limit{file_bytes_limit, file_bytes_limit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    script_ = in[1];
    output_ = out[0];
  }
  ~RunningGame() {
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (script_ >= 0) ::close(script_);
    ::close(output_);
  }

  pid_t pid() const { return pid_; }
  void send(const std::string& lines) { ASSERT_EQ(::write(script_, lines.data(), lines.size()), ssize_t(lines.size())); }
  /// Reads the game's output up to a line that starts with `prefix`; false when it ended first.
  bool wait_for(const std::string& prefix) {
    for (char c; output_text_.find("\n" + prefix) == std::string::npos && output_text_.rfind(prefix, 0) != 0;) {
      if (::read(output_, &c, 1) != 1) return false;
      output_text_ += c;
    }
    return true;
  }
  /// Waits for the game to end; its exit status, or -1 when a signal killed it.
  int wait() {
    for (char c; ::read(output_, &c, 1) == 1;) output_text_ += c;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }
  const std::string& output() const { return output_text_; }

 private:
  pid_t pid_ = -1;
  int script_ = -1, output_ = -1;
  int status_ = -1;
  std::string output_text_ = "\n";
};

struct StopCase {
  const char* name;
  int signal;
  bool waits_for_input;  // the script is a pipe the game waits on, else a file of long runs
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class StopSignals : public testing::TestWithParam<StopCase> {};

TEST_P(StopSignals, EndTheGameTheNormalWayWithTheLastChangeSaved) {
  const StopCase& c = GetParam();
  TempDir dir;
  const fs::path store = dir.path() / "store.json";
  const fs::path script = dir.path() / "long.txt";
  std::ofstream(script) << "set Score 41\nrun 0.1\nset Score 42\nget Score\nrun 86400\nset Score 43\n";
  std::vector<std::string> args;
  if (!c.waits_for_input) args = {"--script", script.string()};
  RunningGame game(dir, store, args);
  if (c.waits_for_input) game.send("set Score 41\nrun 0.1\nset Score 42\nget Score\n");
  ASSERT_TRUE(game.wait_for("get Score=42")) << game.output();
  ::kill(game.pid(), c.signal);
  EXPECT_EQ(game.wait(), 128 + c.signal) << game.output();
  EXPECT_NE(game.output().find(c.signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM"), std::string::npos)
      << game.output();
  EXPECT_NE(testing_support::read_file(store).find("\"Score\": 42"), std::string::npos)
      << "a change with no frame after it is saved too";
}

INSTANTIATE_TEST_SUITE_P(Cases, StopSignals,
                         testing::Values(StopCase{"InterruptWhileAPipedScriptWaits", SIGINT, true},
                                         StopCase{"TerminateWhileAPipedScriptWaits", SIGTERM, true},
                                         StopCase{"InterruptDuringALongRun", SIGINT, false},
                                         StopCase{"TerminateDuringALongRun", SIGTERM, false}),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST(FailingSaves, AreToldOnceOnScreenAndOnStderr) {
  TempDir dir;
  const fs::path store = dir.path() / "store.json";
  // Room for the lock file's process id, not for the store.
  RunningGame game(dir, store, {}, 12);
  game.send("set Score 123456789\nframes 2\nvisible save_notice\nrun 1\nset Level1 1\nrun 3\n"
            "show save_notice\nrun 3\nvisible save_notice\nget Score\n");
  ASSERT_TRUE(game.wait_for("get Score=123456789")) << game.output();
  EXPECT_NE(game.output().find("\nvisible save_notice drawn=1 "), std::string::npos) << game.output();
  EXPECT_NE(game.output().find("\nshow save_notice active=1 text=\"Your progress can't be saved"), std::string::npos)
      << game.output();
  EXPECT_NE(game.output().find("\nvisible save_notice drawn=0 "), std::string::npos) << "gone after a while";
  const std::string said = "cannot save settings store";
  const auto first = game.output().find(said);
  ASSERT_NE(first, std::string::npos) << game.output();
  EXPECT_EQ(game.output().find(said, first + 1), std::string::npos) << "one line, not one per retry";
  EXPECT_FALSE(fs::exists(store));
}

TEST(SecondGameOnAStore, SaysWhichProcessHoldsItExitsOneAndTouchesNothing) {
  TempDir dir;
  const fs::path store = dir.path() / "store.json";
  RunningGame first(dir, store);
  first.send("set Score 7\nframes 1\nget Score\n");
  ASSERT_TRUE(first.wait_for("get Score=7")) << first.output();
  // A save of the first game in flight: its temporary file, locked by its writer as it would be.
  const fs::path in_flight = dir.path() / "store.json.tmp-Ab12Cd";
  std::ofstream(in_flight) << "{\"Sco";
  const int writer = ::open(in_flight.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);
  const std::string before = testing_support::read_file(store);

  const auto second = testing_support::run_game(dir, "set Score 99\nframes 1\n", {"--store", store.string()});
  EXPECT_EQ(second.exit_code, 1) << second.err;
  EXPECT_NE(second.err.find("in use by another Ironpolis (process " + std::to_string(first.pid()) + ")"),
            std::string::npos)
      << second.err;
  EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
  EXPECT_EQ(second.out, "") << "it ran nothing";
  EXPECT_TRUE(fs::exists(in_flight)) << "the other game's save in flight is left alone";
  EXPECT_EQ(testing_support::read_file(store), before);
  ::close(writer);

  first.send("set Score 8\nget Score\n");
  EXPECT_TRUE(first.wait_for("get Score=8")) << "the first game plays on";
}

TEST(SecondGameOnAStore, StartsOnceTheFirstHasEnded) {
  TempDir dir;
  const fs::path store = dir.path() / "store.json";
  {
    RunningGame first(dir, store);
    first.send("set Score 7\nget Score\n");
    ASSERT_TRUE(first.wait_for("get Score=7"));
    ::kill(first.pid(), SIGKILL);  // even a game that dies without a word lets go of the lock
    first.wait();
  }
  const auto second = testing_support::run_game(dir, "get Score\n", {"--store", store.string()});
  EXPECT_EQ(second.exit_code, 0) << second.err;
}

}  // namespace
