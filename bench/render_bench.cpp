// Frame time of the play scene in a 1280×720 offscreen window: update, drawing and the GPU
// finishing, as `perf` measures it in the game. Under the software OpenGL renderer the target is
// 60 frames per second on two cores (LP_NUM_THREADS=2, pinned with taskset). Counters per frame:
// draw calls, and the shapes drawn into the view (the rest are outside it or past the fog).
#include <benchmark/benchmark.h>

#include "offscreen_window.h"
#include "platform/render/environment.h"
#include "platform/render/renderer.h"
#include "platform/runtime.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"
#include "support/shipped_scene.h"

namespace {

void BM_PlaySceneFrame(benchmark::State& state) {
  const auto window = bench::offscreen_window(state, 1280, 720);
  if (!window) return;
  iron::Renderer renderer;
  auto runtime = testing_support::start_shipped_scene(20);  // the mission with the most enemies
  runtime->run_frame(1.0 / 60);
  if (auto* o = runtime->scene().find("Continue"))
    if (auto* b = o->get<iron::Button>()) b->press();
  // Argument 0 draws without the shadow pass, to show what the shadows cost.
  for (auto& o : runtime->scene().objects())
    if (auto* env = o->get<iron::Environment>()) env->shadows = state.range(0) != 0;
  iron::UiInput input;
  // A second of play first: the driver compiles its shader variants on first use, and the mission
  // sends its enemies in.
  for (int i = 0; i < 60; ++i) {
    runtime->run_frame(1.0 / 60);
    renderer.draw(runtime->scene(), input, window->width(), window->height());
  }
  renderer.finish();
  for (auto _ : state) {
    runtime->run_frame(1.0 / 60);
    renderer.draw(runtime->scene(), input, window->width(), window->height());
    renderer.finish();
  }
  state.counters["draw_calls"] = renderer.draw_calls();
  state.counters["shapes_drawn"] = renderer.shapes_drawn();
}
BENCHMARK(BM_PlaySceneFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
