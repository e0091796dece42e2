// One frame of a mission in the city — physics, enemy AI, traffic and walkers on the navigation
// crowd, patrols and every game component — against the bare physics step of the same world.
#include <benchmark/benchmark.h>

#include "platform/physics/physics_world.h"
#include "platform/runtime.h"
#include "platform/ui/controls.h"
#include "platform/ui/widgets.h"
#include "support/shipped_scene.h"

namespace {

constexpr double kStep = 0.02;  // one physics step per frame, so both benchmarks step the same world

/// Mission 1 under way: the hero walking up the street towards its enemies, who chase it.
std::unique_ptr<iron::Runtime> mission_under_way(int mission) {
  auto runtime = testing_support::start_shipped_scene(mission);
  runtime->run_frame(kStep);
  runtime->scene().find("Continue")->get<iron::Button>()->press();
  runtime->scene().find("joy1")->get<iron::Joystick>()->set_axis(0.3f, 0.2f);
  for (int i = 0; i < 50; ++i) runtime->run_frame(kStep);  // the mesh is built, everyone is moving
  return runtime;
}

void BM_MissionFrame(benchmark::State& state) {
  auto runtime = mission_under_way(static_cast<int>(state.range(0)));
  for (auto _ : state) runtime->run_frame(kStep);
}
BENCHMARK(BM_MissionFrame)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_RawPhysicsStep(benchmark::State& state) {
  auto runtime = mission_under_way(static_cast<int>(state.range(0)));
  for (auto _ : state) runtime->physics().step(static_cast<float>(kStep));
}
BENCHMARK(BM_RawPhysicsStep)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
