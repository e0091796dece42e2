// The player's progress survives the game being killed at any instant while it saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <sstream>
#include <thread>

#include "platform/settings_store.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

constexpr std::array<const char*, 4> kKeys = {"Score", "CurrentLevel", "Level7", "itemSword"};
constexpr int kRoundsPerRun = 4000;  // far more than a run lives to play

// Every round sets the four keys to one number and ends the frame; runs number their rounds
// from `base` so that each state tells which run wrote it.
std::string saving_script(std::int64_t base) {
  std::ostringstream script;
  script << "get Score\n";  // the line that says the game is up
  for (int round = 1; round <= kRoundsPerRun; ++round) {
    for (const char* key : kKeys) script << "set " << key << ' ' << base + round << '\n';
    script << "frames 1\n";
  }
  return script.str();
}

// The store is replaced by a rename at every save, so its inode tells that a save has happened.
ino_t store_inode(const fs::path& store) {
  struct stat info {};
  return ::stat(store.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Starts the game on `script` and kills it `delay` after its first line (or, with `after_a_save`,
// after its first save); true when it was still running then.
bool run_and_kill(const TempDir& dir, const fs::path& store, const std::string& script, std::chrono::microseconds delay,
                  bool after_a_save) {
  const ino_t before = store_inode(store);
  const fs::path script_file = dir.path() / "script.txt";
  std::ofstream(script_file) << script;
  int out[2];
  if (::pipe(out) != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execl(IRONPOLIS_BINARY, IRONPOLIS_BINARY, "--headless", "--scene", "LevelManager", "--store", store.c_str(),
            "--script", script_file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string seen;
  char c = 0;
  while (seen.find("get Score=") == std::string::npos && ::read(out[0], &c, 1) == 1) seen += c;
  // On a loaded machine a short delay can end every run before its first save, which would
  // leave the test checking nothing; half the runs wait for one.
  while (after_a_save && store_inode(store) == before) {
    if (::waitpid(child, nullptr, WNOHANG) != 0) {
      ::close(out[0]);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && seen.find("get Score=") != std::string::npos;
}

TEST(StoreKills, TheGameKilledWhileItSavesAlwaysLeavesACompleteEarlierOrLaterState) {
  TempDir dir;
  const fs::path store = dir.path() / "data" / "store.json";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay_us(0, 20000);

  std::int64_t last = 0;
  int saved_runs = 0;
  for (int run = 1; run <= 200 && !HasFailure(); ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const std::int64_t base = std::int64_t{run} * 100'000;
    ASSERT_TRUE(run_and_kill(dir, store, saving_script(base), std::chrono::microseconds(delay_us(random)), run % 2 == 0))
        << "the game ended before it was killed";

    std::ostringstream diagnostics;
    const auto entries = iron::FileSettingsStore::open(store, diagnostics)->entries();
    ASSERT_EQ(diagnostics.str(), "") << "the store must read back whole";
    if (entries.empty()) {
      ASSERT_EQ(last, 0) << "a saved state was lost";
      continue;
    }
    // One frame's changes are saved together, so the four keys always agree.
    ASSERT_EQ(entries.size(), kKeys.size());
    const std::int64_t value = entries.at("Score");
    for (const char* key : kKeys) EXPECT_EQ(entries.at(key), value) << key;
    const bool earlier = value == last;
    const bool later = value > base && value <= base + kRoundsPerRun;
    EXPECT_TRUE(earlier || later) << "Score " << value << " after " << last;
    saved_runs += later;
    last = value;
  }
  EXPECT_GE(saved_runs, 100) << "every run that waited for a save must have left a later state";
  // The next start removes what killed writers left.
  std::ostringstream diagnostics;
  iron::FileSettingsStore::open(store, diagnostics);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(store.parent_path())) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"store.json", "store.json.lock"})) << "the lock file stays for the next game";
}

}  // namespace
