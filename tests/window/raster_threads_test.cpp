// The software driver's raster threads each get a core of their own, so no two of them queue on
// one core while another idles.
#include <gtest/gtest.h>
#include <sched.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/window/window.h"

namespace {

std::vector<int> cores_of(pid_t tid) {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cores;
  if (sched_getaffinity(tid, sizeof set, &set) != 0) return cores;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) cores.push_back(c);
  return cores;
}

/// The cores each raster thread may run on, by thread name.
std::map<std::string, std::vector<int>> raster_threads() {
  std::map<std::string, std::vector<int>> threads;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    if (name.rfind("llvmpipe-", 0) == 0) threads[name] = cores_of(std::stoi(task.path().filename().string()));
  }
  return threads;
}

struct Case {
  int threads, cores;
  friend std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.threads << " threads on " << c.cores << " cores";
  }
};

class RasterThreads : public testing::TestWithParam<Case> {};

TEST_P(RasterThreads, EachIsPinnedToOneOfTheProcessCoresInTurn) {
  const auto [thread_count, core_count] = GetParam();
  const std::vector<int> all = cores_of(0);
  if (int(all.size()) < core_count) GTEST_SKIP() << "needs " << core_count << " cores";
  // As the benchmark runs the game: a few cores of the machine and a set number of raster threads.
  const std::vector<int> cores(all.begin(), all.begin() + core_count);
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c : cores) CPU_SET(c, &set);
  ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
  setenv("LP_NUM_THREADS", std::to_string(thread_count).c_str(), 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string why;
  auto window = iron::Window::open({"raster threads", 64, 64, false}, why);
  ASSERT_TRUE(window) << why;
  const auto threads = raster_threads();
  if (threads.empty()) GTEST_SKIP() << "the GL driver here has no raster threads";
  ASSERT_EQ(int(threads.size()), thread_count);
  for (int n = 0; n < thread_count; ++n) {
    const std::string name = "llvmpipe-" + std::to_string(n);
    ASSERT_TRUE(threads.count(name)) << name;
    EXPECT_EQ(threads.at(name), std::vector<int>{cores[std::size_t(n % core_count)]}) << name;
  }
  // The game's own thread keeps every core it had.
  EXPECT_EQ(cores_of(0), cores);
}

INSTANTIATE_TEST_SUITE_P(ThreadsAndCores, RasterThreads, testing::Values(Case{2, 2}, Case{3, 2}, Case{4, 4}),
                         [](const auto& info) {
                           return std::to_string(info.param.threads) + "ThreadsOn" + std::to_string(info.param.cores) + "Cores";
                         });

}  // namespace
