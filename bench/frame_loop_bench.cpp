// Frame-loop cost per component, and the load time of the play scene.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/device.h"
#include "platform/fields.h"
#include "platform/runtime.h"
#include "platform/scene_loader.h"
#include "platform/settings_store.h"

namespace {

/// A per-frame component doing the least a real one does: read the clock, touch its own state.
class Spinner : public iron::Component {
 public:
  float angle = 0;
  void on_frame() override { angle += 50.0f * runtime().clock().delta(); }
};

std::unique_ptr<iron::Runtime> make_runtime() {
  return std::make_unique<iron::Runtime>(iron::RuntimeConfig{}, std::make_unique<iron::MemorySettingsStore>(),
                                         std::make_unique<iron::RecordingDevice>());
}

void BM_FrameLoop(benchmark::State& state) {
  auto runtime = make_runtime();
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) runtime->scene().create("Spinner" + std::to_string(i)).add<Spinner>();
  runtime->run_frame(1.0 / 60);  // first frames out of the way
  for (auto _ : state) runtime->run_frame(1.0 / 60);
  // Seconds per component per frame; printed with an SI prefix ("25n" is 25 ns).
  state.counters["per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void BM_LoadMainScene(benchmark::State& state) {
  auto runtime = make_runtime();
  for (auto _ : state) {
    runtime->load_scene_now("MainScene");
    benchmark::DoNotOptimize(runtime->scene().objects().size());
  }
  state.counters["objects"] = static_cast<double>(runtime->scene().objects().size());
}
BENCHMARK(BM_LoadMainScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
