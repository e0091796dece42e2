// The frame budget of play as the player sees it: 60 s of the busiest mission (20) at 1280×720 or
// 1920×1080 on a graphics preset (Auto: its controller fed each frame's time, as the window does) in
// an offscreen window, the hero walking up the street into its enemies, each frame updated, drawn
// and finished. Reports the mean, p95 and p99 frame times and the peak memory, and how far the
// frame is above what the rasteriser needs for its geometry at the least: a bare instanced draw of
// the same triangle count, drawn after every tenth frame of play so that both meet the machine in
// the same state (on a shared machine the same frame runs half as fast again from one minute to
// the next). Also the mean time of the game's own update and the processor time a frame takes on
// all threads, which other work on the machine inflates less than the wall-clock figures.
// Also the load of the machine (its one-minute load average at the start and at the end) and, for
// Auto, the render scale and shadows it settled on.
// Run it as the target machine does: LP_NUM_THREADS=2 taskset -c 0,1 ironpolis_bench
// --benchmark_filter=PlayBudget.
#include <benchmark/benchmark.h>

#include <ctime>
#include <fstream>
#include <optional>
#include <vector>

#include "frame_times.h"
#include "mission_world.h"
#include "offscreen_window.h"
#include "platform/render/auto_quality.h"
#include "platform/render/renderer.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui_input.h"
#include "process_memory.h"

namespace {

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

/// The machine's load: its one-minute load average.
double load_average() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

void BM_PlayBudget(benchmark::State& state, int width, int height, iron::QualityPreset preset) {
  const auto window = bench::offscreen_window(state, width, height);
  if (!window) return;
  iron::Renderer renderer;
  iron::UiInput input;
  for (auto _ : state) {
    const double load_before = load_average();
    std::optional<iron::AutoQuality> automatic;
    if (preset == iron::QualityPreset::kAuto) automatic.emplace(1000.0 / 60, iron::preset_quality(preset));
    renderer.set_quality(automatic ? automatic->quality() : iron::preset_quality(preset));
    // The hero is healed every frame, so all 60 s are play, not the failed mission's screen.
    bench::MissionWorld world = bench::mission_start(20);
    iron::Runtime& runtime = *world.runtime;
    // The driver compiles its shader variants on first use: a second of play before timing.
    for (int i = 0; i < 60; ++i) {
      world.frame(bench::kFrame60);
      renderer.draw(runtime.scene(), input, width, height);
    }
    renderer.finish();
    std::vector<double> frames, updates, reference;
    double triangles = 0, cpu_ms = 0, last_half_scale = 0;
    for (int i = 0; i < kPlayFrames; ++i) {
      // Up the street, drifting side to side, into the fight.
      if (auto* stick = runtime.scene().find("joy1"))
        if (auto* joystick = stick->get<iron::Joystick>()) joystick->set_axis(i / 240 % 2 ? 0.3f : -0.3f, 0.6f);
      const auto start = Clock::now();
      const double cpu_start = process_cpu_ms();
      world.frame(bench::kFrame60);
      updates.push_back(ms_since(start));
      renderer.draw(runtime.scene(), input, width, height);
      renderer.finish();
      frames.push_back(ms_since(start));
      if (automatic && automatic->add_frame(frames.back())) renderer.set_quality(automatic->quality());
      if (i >= kPlayFrames / 2) last_half_scale += renderer.quality().render_scale;
      cpu_ms += process_cpu_ms() - cpu_start;
      triangles += double(renderer.triangles());
      if (i % kReferenceEvery == 0) {
        const auto bare_start = Clock::now();
        renderer.draw_reference(renderer.triangles(), width, height);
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
    state.counters["load_before"] = load_before;
    state.counters["load_after"] = load_average();
    // What the frames of the last 30 s were drawn at (under Auto: where it settled).
    state.counters["scale"] = last_half_scale / (kPlayFrames - kPlayFrames / 2);
    state.counters["shadows"] = double(renderer.quality().shadows);  // 0 off, 1 moving only, 2 all
  }
}
using iron::QualityPreset;
BENCHMARK_CAPTURE(BM_PlayBudget, 1280x720_High, 1280, 720, QualityPreset::kHigh)
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PlayBudget, 1920x1080_High, 1920, 1080, QualityPreset::kHigh)
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PlayBudget, 1920x1080_Medium, 1920, 1080, QualityPreset::kMedium)
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PlayBudget, 1920x1080_Low, 1920, 1080, QualityPreset::kLow)
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PlayBudget, 1920x1080_Auto, 1920, 1080, QualityPreset::kAuto)
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
