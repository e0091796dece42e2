// The frame budget of play as the player sees it: 60 s of the busiest mission (20) at 1280×720 in
// an offscreen window, the hero walking up the street into its enemies, each frame updated, drawn
// and finished. Reports the mean, p95 and p99 frame times and the peak memory, and the ratio of
// the mean frame to a bare instanced draw of the same triangle count measured in the same run:
// how far the frame is above what the rasteriser needs for that geometry at the least.
// Run it as the target machine does: LP_NUM_THREADS=2 taskset -c 0,1 ironpolis_bench
// --benchmark_filter=PlayBudget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/render/renderer.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"
#include "platform/window/window.h"
#include "process_memory.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kPlayFrames = 60 * 60;
constexpr int kReferenceFrames = 300;

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

void BM_PlayBudget(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string why;
  auto window = iron::Window::open({"bench", kWidth, kHeight, false}, why);
  if (!window) {
    state.SkipWithError(("no window: " + why).c_str());
    return;
  }
  iron::Renderer renderer;
  iron::UiInput input;
  for (auto _ : state) {
    auto store = std::make_unique<iron::MemorySettingsStore>();
    store->set_int("CurrentLevel", 20);
    iron::Runtime runtime({}, std::move(store), std::make_unique<iron::RecordingDevice>());
    runtime.load_scene_now("MainScene");
    runtime.run_frame(1.0 / 60);
    runtime.scene().find("Continue")->get<iron::Button>()->press();
    // The driver compiles its shader variants on first use: a second of play before timing.
    for (int i = 0; i < 60; ++i) {
      runtime.run_frame(1.0 / 60);
      renderer.draw(runtime.scene(), input, kWidth, kHeight);
    }
    renderer.finish();
    std::vector<double> frames;
    double triangles = 0;
    for (int i = 0; i < kPlayFrames; ++i) {
      // Up the street, drifting side to side, into the fight.
      if (auto* stick = runtime.scene().find("joy1"))
        if (auto* joystick = stick->get<iron::Joystick>()) joystick->set_axis(i / 240 % 2 ? 0.3f : -0.3f, 0.6f);
      const auto start = Clock::now();
      runtime.run_frame(1.0 / 60);
      renderer.draw(runtime.scene(), input, kWidth, kHeight);
      renderer.finish();
      frames.push_back(ms_since(start));
      triangles += double(renderer.triangles());
    }
    triangles /= kPlayFrames;
    std::vector<double> reference;
    for (int i = 0; i < kReferenceFrames; ++i) {
      const auto start = Clock::now();
      renderer.draw_reference(std::size_t(triangles), kWidth, kHeight);
      renderer.finish();
      reference.push_back(ms_since(start));
    }
    double mean = 0, floor = 0;
    for (double f : frames) mean += f;
    for (double f : reference) floor += f;
    mean /= double(frames.size());
    floor /= double(reference.size());
    state.counters["mean_ms"] = mean;
    state.counters["p95_ms"] = percentile(frames, 0.95);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["triangles"] = triangles;
    state.counters["bare_ms"] = floor;
    state.counters["ratio"] = mean / floor;
    state.counters["peak_rss_mib"] = bench::peak_rss_mib();
  }
}
BENCHMARK(BM_PlayBudget)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
