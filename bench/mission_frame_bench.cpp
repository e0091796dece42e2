// A mission frame in the city with its enemies engaged (the hero among them): physics, enemy AI,
// traffic and walkers on the navigation crowd and every game component, against the physics
// backend's bare step of the same world in the same run; how the frame grows with the city's
// population; what headless play costs in real time; and the first frames of a mission.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <map>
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

/// Times frames of one physics step and, inside each, the backend's own step of that world.
/// Iteration time is the frame's; counters give the bare step, their ratio and the pairs, and
/// where the frame goes: our physics step (`physics_us`, of which `wrapper_us` is ours beyond the
/// bare step: syncing colliders, trigger tests, dispatching reports), the navigation crowd, and
/// the game's components (`ai_us` in the physics-step hooks, `frame_us` in the per-frame hooks and
/// sequences, `after_frame_us` in the after-frame hooks: poses, HUD, cameras). The runtime times
/// those parts on the wall clock (the thread's own clock would cost more than some of them), so
/// on a busy core they may add up to a little more than the frame.
/// Returns the mean frame in µs.
double measure_against_bare_step(benchmark::State& state, MissionWorld& w) {
  double frames = 0, bare = 0;
  iron::FramePhases phases;
  w.runtime->time_phases(&phases);
  w.runtime->physics().time_backend_steps(&bare);
  for (auto _ : state) {
    const auto start = cpu_now();
    w.frame(kStep);
    const double frame = seconds_since(start);
    state.SetIterationTime(frame);
    frames += frame;
  }
  w.runtime->physics().time_backend_steps(nullptr);
  w.runtime->time_phases(nullptr);
  const double n = std::max<double>(1, static_cast<double>(state.iterations()));
  const auto per_frame_us = [&](double seconds) { return seconds / n * 1e6; };
  state.counters["bare_step_us"] = per_frame_us(bare);
  state.counters["frame_per_bare"] = frames / bare;
  state.counters["pairs"] = static_cast<double>(w.runtime->physics().overlapping_pairs());
  state.counters["physics_us"] = per_frame_us(phases.physics);
  state.counters["wrapper_us"] = per_frame_us(phases.physics - bare);
  state.counters["nav_us"] = per_frame_us(phases.navigation);
  state.counters["ai_us"] = per_frame_us(phases.physics_hooks);
  state.counters["frame_us"] = per_frame_us(phases.frame_hooks + phases.sequences);
  state.counters["after_frame_us"] = per_frame_us(phases.after_frame_hooks);
  return frames / n * 1e6;
}

void BM_MissionFrame(benchmark::State& state) {
  MissionWorld w = bench::mission_engaged(static_cast<int>(state.range(0)));
  measure_against_bare_step(state, w);
}
BENCHMARK(BM_MissionFrame)->Arg(1)->Arg(kLastMission)->UseManualTime()->Unit(benchmark::kMicrosecond);

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

/// Mission 20 with 1×, 2× … 16× its enemies and traffic, made by the scene generator. Every size
/// plays the same 20 seconds, several times, on a world loaded afresh each time; each run is
/// compared with the median of the runs at half its crowd, so the median of `x_per_doubling` is the
/// ratio of the two medians, and one slow run (the machine busy with other work) moves neither.
void BM_MissionGrowth(benchmark::State& state) {
  const int crowd = static_cast<int>(state.range(0));
  MissionWorld w = bench::mission_engaged(kLastMission, bench::crowd_assets(crowd));
  static std::map<int, std::vector<double>> frame_us;  // by crowd, one per run
  std::vector<double>& runs = frame_us[crowd];
  runs.push_back(measure_against_bare_step(state, w));
  if (auto half = frame_us.find(crowd / 2); crowd > 1 && half != frame_us.end())
    state.counters["x_per_doubling"] = runs.back() / median(half->second);
}
BENCHMARK(BM_MissionGrowth)
    ->RangeMultiplier(2)
    ->Range(1, 16)
    ->Iterations(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

/// Headless play of mission 20, engaged, at 60 frames per second: game seconds per real second.
void BM_HeadlessRealTime(benchmark::State& state) {
  MissionWorld w = bench::mission_engaged(kLastMission);
  for (auto _ : state) w.frame(bench::kFrame60);
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * bench::kFrame60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessRealTime)->Unit(benchmark::kMicrosecond);

/// The first five seconds of mission 20 at 60 frames per second, from the scene load on. The first
/// frame of play is the slowest of the first three (the second holds the first physics step).
/// Argument 1 plays as the window does in real time, the walkable surface made on a worker.
/// `peak_rss_mib` is the most memory resident during one start (from what was resident before).
void BM_MissionStart(benchmark::State& state) {
  double load = 0, first = 0, normal = 0, worst = 0, peak_rss = 0;
  for (auto _ : state) {
    bench::reset_peak_rss();
    const auto start = cpu_now();
    MissionWorld w = bench::mission_loaded(kLastMission, IRONPOLIS_ASSET_DIR, state.range(0) != 0);
    load += seconds_since(start);
    std::vector<double> frames;
    auto due = std::chrono::steady_clock::now();
    for (int i = 0; i < 300; ++i) {
      const auto t = cpu_now();
      w.frame(bench::kFrame60);
      frames.push_back(seconds_since(t));
      if (i == 0) bench::close_briefing(w);
      // As the window plays: one frame each 1/60 s, so the worker has the time it has there.
      due += std::chrono::microseconds(16'667);
      if (state.range(0) != 0) std::this_thread::sleep_until(due);
    }
    first += *std::max_element(frames.begin(), frames.begin() + 3);
    worst = std::max(worst, *std::max_element(frames.begin(), frames.end()));
    std::vector<double> late(frames.end() - 60, frames.end());
    std::nth_element(late.begin(), late.begin() + 30, late.end());
    normal += late[30];
    peak_rss = std::max(peak_rss, bench::peak_rss_mib());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["load_ms"] = load / n * 1e3;
  state.counters["first_frame_us"] = first / n * 1e6;
  state.counters["normal_frame_us"] = normal / n * 1e6;
  state.counters["first_per_normal"] = first / normal;
  state.counters["worst_frame_ms"] = worst * 1e3;
  state.counters["peak_rss_mib"] = peak_rss;
}
BENCHMARK(BM_MissionStart)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
