// The frame budget of play as the player sees it: 60 s of the busiest mission (20) at 1280×720 in
// an offscreen window, the hero walking up the street into its enemies, each frame updated, drawn
// and finished. Reports the mean, p95 and p99 frame times and the peak memory, and how far the
// frame is above what the rasteriser needs for its geometry at the least: a bare instanced draw of
// the same triangle count, drawn after every tenth frame of play so that both meet the machine in
// the same state (on a shared machine the same frame runs half as fast again from one minute to
// the next). Also the mean time of the game's own update and the processor time a frame takes on
// all threads, which other work on the machine inflates less than the wall-clock figures.
// Run it as the target machine does: LP_NUM_THREADS=2 taskset -c 0,1 ironpolis_bench
// --benchmark_filter=PlayBudget.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "frame_times.h"
#include "mission_world.h"
#include "offscreen_window.h"
#include "platform/render/renderer.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui_input.h"
#include "process_memory.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kPlayFrames = 60 * 60;
constexpr int kReferenceEvery = 10;  // frames of play per bare draw

using bench::Clock;
using bench::mean;
using bench::ms_since;
using bench::percentile;

/// Processor time of the whole process so far (every thread: the game's and the rasteriser's), ms.
double process_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_PlayBudget(benchmark::State& state) {
  const auto window = bench::offscreen_window(state, kWidth, kHeight);
  if (!window) return;
  iron::Renderer renderer;
  iron::UiInput input;
  for (auto _ : state) {
    // The hero is healed every frame, so all 60 s are play, not the failed mission's screen.
    bench::MissionWorld world = bench::mission_start(20);
    iron::Runtime& runtime = *world.runtime;
    // The driver compiles its shader variants on first use: a second of play before timing.
    for (int i = 0; i < 60; ++i) {
      world.frame(bench::kFrame60);
      renderer.draw(runtime.scene(), input, kWidth, kHeight);
    }
    renderer.finish();
    std::vector<double> frames, updates, reference;
    double triangles = 0, cpu_ms = 0;
    for (int i = 0; i < kPlayFrames; ++i) {
      // Up the street, drifting side to side, into the fight.
      if (auto* stick = runtime.scene().find("joy1"))
        if (auto* joystick = stick->get<iron::Joystick>()) joystick->set_axis(i / 240 % 2 ? 0.3f : -0.3f, 0.6f);
      const auto start = Clock::now();
      const double cpu_start = process_cpu_ms();
      world.frame(bench::kFrame60);
      updates.push_back(ms_since(start));
      renderer.draw(runtime.scene(), input, kWidth, kHeight);
      renderer.finish();
      frames.push_back(ms_since(start));
      cpu_ms += process_cpu_ms() - cpu_start;
      triangles += double(renderer.triangles());
      if (i % kReferenceEvery == 0) {
        const auto bare_start = Clock::now();
        renderer.draw_reference(renderer.triangles(), kWidth, kHeight);
        renderer.finish();
        reference.push_back(ms_since(bare_start));
      }
    }
    triangles /= kPlayFrames;
    const double frame = mean(frames), floor = mean(reference);
    state.counters["mean_ms"] = frame;
    state.counters["p95_ms"] = percentile(frames, 0.95);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["triangles"] = triangles;
    state.counters["bare_ms"] = floor;
    state.counters["bare_p95_ms"] = percentile(reference, 0.95);
    state.counters["ratio"] = frame / floor;
    state.counters["p95_ratio"] = percentile(frames, 0.95) / percentile(reference, 0.95);
    state.counters["update_ms"] = mean(updates);
    state.counters["cpu_ms"] = cpu_ms / kPlayFrames;
    state.counters["peak_rss_mib"] = bench::peak_rss_mib();
  }
}
BENCHMARK(BM_PlayBudget)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
