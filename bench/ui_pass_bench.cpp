// What the HUD costs in play: 20 s of the busiest mission (20) at 1280×720, the hero walking up
// the street into its enemies as in PlayBudget. Frames take turns: one draws the 3D view and the
// UI and finishes them together, as the game does; the next draws the view alone, finishes it,
// then times the UI pass on its own up to its own finish. Reports the UI pass's mean, p95 and p99
// alone, its share of the frame (the mean frame with the UI less the mean frame without), and its
// draw calls per frame.
// Run it on the target machine's two cores: LP_NUM_THREADS=2 taskset -c 2,3 ironpolis_bench
// --benchmark_filter=UiPassInPlay.
#include <benchmark/benchmark.h>

#include <vector>

#include "frame_times.h"
#include "mission_world.h"
#include "offscreen_window.h"
// The renderer's own passes: the benchmark drives them one at a time, to tell the UI's cost apart
// from the view's under it.
#include "platform/render/font_lookup.h"
#include "platform/render/scene_pass.h"
#include "platform/render/ui_pass.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui_input.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kPlayFrames = 20 * 60;

using bench::Clock;
using bench::mean;
using bench::ms_since;
using bench::percentile;

void BM_UiPassInPlay(benchmark::State& state) {
  const auto window = bench::offscreen_window(state, kWidth, kHeight);
  if (!window) return;
  iron::ScenePass view;
  iron::UiPass ui(iron::find_font_file("DejaVu Sans"));
  iron::UiInput input;
  for (auto _ : state) {
    bench::MissionWorld world = bench::mission_start(20);
    iron::Scene& scene = world.runtime->scene();
    std::vector<double> alone, with_ui, without_ui;
    double draws = 0;
    // The first second compiles the driver's shader variants and is not timed.
    for (int i = -60; i < kPlayFrames; ++i) {
      if (auto* stick = scene.find("joy1"))
        if (auto* joystick = stick->get<iron::Joystick>()) joystick->set_axis(i / 240 % 2 ? 0.3f : -0.3f, 0.6f);
      world.frame(bench::kFrame60);
      const bool together = i % 2 == 0;
      auto start = Clock::now();
      view.draw(scene, 0, kWidth, kHeight);
      const int calls = together ? ui.draw(scene, input, kWidth, kHeight) : 0;
      glFinish();
      if (i >= 0) {
        (together ? with_ui : without_ui).push_back(ms_since(start));
        draws += calls;
      }
      if (together) continue;
      start = Clock::now();
      ui.draw(scene, input, kWidth, kHeight);
      glFinish();
      if (i >= 0) alone.push_back(ms_since(start));
    }
    state.counters["ui_mean_ms"] = mean(alone);
    state.counters["ui_p95_ms"] = percentile(alone, 0.95);
    state.counters["ui_p99_ms"] = percentile(alone, 0.99);
    state.counters["ui_in_frame_ms"] = mean(with_ui) - mean(without_ui);
    state.counters["ui_draws"] = draws / double(with_ui.size());
  }
}
BENCHMARK(BM_UiPassInPlay)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
