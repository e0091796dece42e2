/*
 * Lists the cores the process may use, then walks its threads under /proc and pins those whose
 * name carries the driver's prefix.
 */
#include "platform/window/raster_threads.h"

#include <sched.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace iron {

namespace {

constexpr std::string_view kRasterThread = "llvmpipe-";

std::vector<int> allowed_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cores;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cores;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) cores.push_back(c);
  return cores;
}

}  // namespace

int spread_raster_threads() {
  const std::vector<int> cores = allowed_cores();
  // Also covers a failed affinity query, which leaves the list empty; the modulo below needs at
  // least one core.
  if (cores.size() < 2) return 0;
  int pinned = 0;
  std::error_code error;
  // With the error code, a folder that can't be opened gives an empty loop and a result of 0.
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    if (name.rfind(kRasterThread, 0) != 0) continue;
    // The driver numbers its workers from 0: worker n goes to the n-th core.
    int index = 0, tid = 0;
    const std::string_view number = std::string_view(name).substr(kRasterThread.size());
    const std::string id = task.path().filename().string();
    if (std::from_chars(number.data(), number.data() + number.size(), index).ec != std::errc() ||
        std::from_chars(id.data(), id.data() + id.size(), tid).ec != std::errc())
      continue;
    cpu_set_t one;
    CPU_ZERO(&one);
    // Indexes the allowed list, whose core numbers may have gaps: with cores 2, 3 and 6, worker 4
    // takes entry 4 % 3 = 1, core 3.
    CPU_SET(cores[std::size_t(index) % cores.size()], &one);
    pinned += sched_setaffinity(tid, sizeof one, &one) == 0;
  }
  return pinned;
}

}  // namespace iron
