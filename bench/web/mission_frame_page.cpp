// The native mission frame benchmark's world (mission 20, engaged) and frames (one physics step
// each) in the browser, with no window: in the game's own page every frame the console plays also
// draws, so the simulation could not be timed alone there. Prints each run's wall-clock time a
// frame, then `mission_frame_us <their median>`.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "../mission_world.h"

namespace {

constexpr double kStep = 0.02;
constexpr int kFrames = 1000;  // as many as the native benchmark's iterations
constexpr int kRuns = 3;       // each on a world loaded afresh, as its repetitions
// The browser first runs a quickly compiled form of the code and swaps in the optimised one when
// its compiler, in the background on the same core, is done: the runs start after that.
constexpr auto kWarmUp = std::chrono::seconds(10);

double microseconds_per_frame() {
  bench::MissionWorld w = bench::mission_engaged(20);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) w.frame(kStep);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

}  // namespace

int main() {
  bench::MissionWorld warm_up = bench::mission_engaged(20);
  for (const auto end = std::chrono::steady_clock::now() + kWarmUp; std::chrono::steady_clock::now() < end;)
    warm_up.frame(kStep);
  std::vector<double> runs;
  for (int i = 0; i < kRuns; ++i) {
    runs.push_back(microseconds_per_frame());
    std::printf("run %d: %.1f us a frame\n", i + 1, runs.back());
  }
  std::nth_element(runs.begin(), runs.begin() + kRuns / 2, runs.end());
  std::printf("mission_frame_us %.1f\n", runs[kRuns / 2]);
}
