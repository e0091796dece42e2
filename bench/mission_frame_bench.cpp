// A mission frame in the city with its enemies engaged (the hero among them): physics, enemy AI,
// traffic and walkers on the navigation crowd and every game component, against the physics
// backend's bare step of the same world in the same run; how the frame grows with the city's
// population; what headless play costs in real time; and the first frames of a mission.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "mission_world.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"
#include "process_memory.h"

namespace {

using bench::MissionWorld;

constexpr double kStep = 0.02;  // one physics step per frame, so the frame and the bare step step alike
constexpr int kLastMission = 20;

/// CPU seconds of this thread: on a machine shared with other work, time spent preempted is not
/// the game's. (Workers of the game's own run on other threads and are not counted.)
double cpu_now() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double seconds_since(double start) { return cpu_now() - start; }

/// This thread's CPU time and the wall clock's, in seconds.
struct Clocks {
  double cpu = 0, wall = 0;
  static Clocks now() {
    return {cpu_now(), std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count()};
  }
  Clocks operator-(const Clocks& o) const { return {cpu - o.cpu, wall - o.wall}; }
  Clocks& operator+=(const Clocks& o) {
    cpu += o.cpu;
    wall += o.wall;
    return *this;
  }
};

// Frames are timed in blocks, not one by one: reading the thread's CPU clock costs about a
// microsecond, a few per cent of a frame.
constexpr int kBlock = 100;

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

/// Plays frames of one physics step and times, inside each, the backend's own step of that world.
/// The benchmark's time columns are the frame's (`CPU` leaves out time the thread was preempted);
/// counters give the bare step, the ratio of the frame to it (both on the wall clock) and the
/// pairs, and where the frame goes: our physics step (`physics_us`, of which `wrapper_us` is ours
/// beyond the bare step: syncing colliders, trigger tests, dispatching reports), the navigation
/// crowd, and the game's components (`ai_us` in the physics-step hooks, `frame_us` in the
/// per-frame hooks and sequences, `after_frame_us` in the after-frame hooks: poses, HUD, cameras).
/// The runtime times those parts on the wall clock (the thread's own clock would cost more than
/// some of them), so on a busy core they may add up to a little more than the frame.
/// With `half`, each block of frames is followed, untimed, by as many of `half`, and
/// `x_per_doubling` is the median over the blocks of the ratio of the two: played by turns, both
/// meet the same moments of the game and the same load of the machine.
void measure_against_bare_step(benchmark::State& state, MissionWorld& w, MissionWorld* half = nullptr) {
  double bare = 0;
  iron::FramePhases phases;
  w.runtime->time_phases(&phases);
  w.runtime->physics().time_backend_steps(&bare);
  Clocks spent, block_start = Clocks::now();
  std::vector<double> ratios;
  int in_block = 0;
  for (auto _ : state) {
    w.frame(kStep);
    if (++in_block < kBlock) continue;
    const Clocks block = Clocks::now() - block_start;
    spent += block;
    if (half) {
      state.PauseTiming();
      const Clocks half_start = Clocks::now();
      for (int i = 0; i < kBlock; ++i) half->frame(kStep);
      ratios.push_back(block.cpu / (Clocks::now() - half_start).cpu);
      state.ResumeTiming();
    }
    in_block = 0;
    block_start = Clocks::now();
  }
  spent += Clocks::now() - block_start;
  w.runtime->physics().time_backend_steps(nullptr);
  w.runtime->time_phases(nullptr);
  const double n = std::max<double>(1, static_cast<double>(state.iterations()));
  const auto per_frame_us = [&](double seconds) { return seconds / n * 1e6; };
  state.counters["bare_step_us"] = per_frame_us(bare);
  state.counters["frame_per_bare"] = spent.wall / bare;
  state.counters["pairs"] = static_cast<double>(w.runtime->physics().overlapping_pairs());
  state.counters["physics_us"] = per_frame_us(phases.physics);
  state.counters["wrapper_us"] = per_frame_us(phases.physics - bare);
  state.counters["nav_us"] = per_frame_us(phases.navigation);
  state.counters["ai_us"] = per_frame_us(phases.physics_hooks);
  state.counters["frame_us"] = per_frame_us(phases.frame_hooks + phases.sequences);
  state.counters["after_frame_us"] = per_frame_us(phases.after_frame_hooks);
  if (!ratios.empty()) state.counters["x_per_doubling"] = median(ratios);
}

/// The first 20 seconds of the fight, three times on worlds loaded afresh (the `median` rows count):
/// a fixed number of frames, so that every run meets the same moments of the game.
void BM_MissionFrame(benchmark::State& state) {
  MissionWorld w = bench::mission_engaged(static_cast<int>(state.range(0)));
  measure_against_bare_step(state, w);
}
BENCHMARK(BM_MissionFrame)
    ->Arg(1)
    ->Arg(kLastMission)
    ->Iterations(10 * kBlock)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

/// Mission 20 with 1×, 2× … 16× its enemies and traffic, made by the scene generator, each size
/// against half its crowd (above), for as long and as often as a mission frame.
void BM_MissionGrowth(benchmark::State& state) {
  const int crowd = static_cast<int>(state.range(0));
  MissionWorld w = bench::mission_engaged(kLastMission, bench::crowd_assets(crowd));
  std::optional<MissionWorld> half;
  if (crowd > 1) half = bench::mission_engaged(kLastMission, bench::crowd_assets(crowd / 2));
  measure_against_bare_step(state, w, half ? &*half : nullptr);
}
BENCHMARK(BM_MissionGrowth)
    ->RangeMultiplier(2)
    ->Range(1, 16)
    ->Iterations(10 * kBlock)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

/// Headless play of mission 20, engaged, at 60 frames per second: game seconds per real second.
void BM_HeadlessRealTime(benchmark::State& state) {
  MissionWorld w = bench::mission_engaged(kLastMission);
  for (auto _ : state) w.frame(bench::kFrame60);
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * bench::kFrame60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessRealTime)->Unit(benchmark::kMicrosecond);

/// The start of mission 20 as a player who closes the briefing at once sees it, at 60 frames per
/// second: the frame that loads and starts the scene (the loading screen still shows; `load_ms`),
/// then five seconds of play. The first frame of play is the slowest of the first three (the
/// second holds the first physics step), against a normal frame, the median of the last second.
/// Argument 1 plays as the window does in real time, the walkable surface made on a worker.
/// Each iteration is one start; the counters are medians over them, but `worst_frame_ms` (the
/// slowest frame of play in any start) and `peak_rss_mib` (the most memory resident during one
/// start, from what was resident before).
void BM_MissionStart(benchmark::State& state) {
  const bool real_time = state.range(0) != 0;
  std::vector<double> load, first, normal, first_per_normal;
  double worst = 0, peak_rss = 0;
  for (auto _ : state) {
    bench::reset_peak_rss();
    const auto start = cpu_now();
    MissionWorld w = bench::mission_loaded(kLastMission, IRONPOLIS_ASSET_DIR, real_time);
    load.push_back(seconds_since(start));
    bench::close_briefing(w);
    std::vector<double> frames;
    auto due = std::chrono::steady_clock::now();
    for (int i = 0; i < 300; ++i) {
      // As the window plays: one frame each 1/60 s, so the worker has the time it has there.
      due += std::chrono::microseconds(16'667);
      if (real_time) std::this_thread::sleep_until(due);
      const auto t = cpu_now();
      w.frame(bench::kFrame60);
      frames.push_back(seconds_since(t));
    }
    first.push_back(*std::max_element(frames.begin(), frames.begin() + 3));
    normal.push_back(median({frames.end() - 60, frames.end()}));
    first_per_normal.push_back(first.back() / normal.back());
    worst = std::max(worst, *std::max_element(frames.begin(), frames.end()));
    peak_rss = std::max(peak_rss, bench::peak_rss_mib());
  }
  state.counters["load_ms"] = median(load) * 1e3;
  state.counters["first_frame_us"] = median(first) * 1e6;
  state.counters["normal_frame_us"] = median(normal) * 1e6;
  state.counters["first_per_normal"] = median(first_per_normal);
  state.counters["worst_frame_ms"] = worst * 1e3;
  state.counters["peak_rss_mib"] = peak_rss;
}
BENCHMARK(BM_MissionStart)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
