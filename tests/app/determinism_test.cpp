// The pinned trace: the autopilot plays a few missions at a fixed frame rate and seed, and every
// second of game time the hero's and the enemies' positions go into a hash. Two runs in one
// process give the same hash, and the hash is the one pinned below for this build, so a change
// that moves play shows in the diff that made it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "app/autopilot.h"
#include "app/recording.h"
#include "platform/scene.h"
#include "platform/settings_store.h"
#include "support/shipped_scene.h"

namespace {

// What each build plays to, by its platform (the last word of its build name). Floating point
// differs between builds, so each pins its own. A change that moves play updates its line with
// `tools/pin_trace.py` in the same commit, whose message says why play moved.
const struct {
  const char* platform;
  std::uint64_t trace;
} kPinned[] = {
    {"linux-x86_64", 0x9269fd6f5d8ee676},
};

constexpr double kFps = 30;
// A short fight, a key mission, a long one with the car, and the tank shelling from the street.
constexpr struct {
  int mission, hero;
} kGames[] = {{1, 0}, {2, 0}, {5, 0}, {5, 8}};

/// FNV-1a over the bytes given.
struct Hash {
  std::uint64_t value = 0xcbf29ce484222325u;
  void add(const void* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) value = (value ^ static_cast<const unsigned char*>(data)[i]) * 0x100000001b3u;
  }
  void add(iron::Vec3 p) {
    const float xyz[3] = {p.x, p.y, p.z};
    add(xyz, sizeof xyz);
  }
};

/// The hero's body in play and every live enemy, in scene order.
void add_positions(const iron::Scene& scene, Hash& hash) {
  for (const auto& o : scene.objects()) {
    const std::string& tag = o->tag();
    if ((tag == "Player" || tag == "PlayerCar" || tag == "Enemy") && o->active_in_hierarchy()) hash.add(o->position());
  }
}

std::uint64_t trace() {
  Hash hash;
  for (const auto& game : kGames) {
    auto runtime = testing_support::start_shipped_scene(game.mission);
    runtime->store().set_int("CurrentItemInPlay", game.hero);
    iron::UiInput fingers;
    app::Autopilot pilot(*runtime, fingers, iron::ui_screen(int(iron::kReferenceWidth), int(iron::kReferenceHeight)));
    for (long frame = 1;; ++frame) {
      pilot.before_frame();
      runtime->run_frame(1.0 / kFps);
      if (frame % long(kFps) == 0) add_positions(runtime->scene(), hash);
      if (pilot.after_frame() != app::Autopilot::Result::kPlaying) break;
    }
    const std::string report = pilot.report();
    hash.add(report.data(), report.size());
  }
  return hash.value;
}

std::string hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
  return text;
}

TEST(Determinism, TheAutopilotsTraceIsPinnedAndRepeatsInOneProcess) {
  const std::uint64_t first = trace();
  EXPECT_EQ(trace(), first) << "a second run in the same process played otherwise";

  const std::string build = app::build_name();
  const std::string platform = build.substr(build.rfind(' ') + 1);
  // tools/pin_trace.py asks for the trace here.
  if (const char* file = std::getenv("IRONPOLIS_TRACE_FILE")) std::ofstream(file) << platform << ' ' << hex(first) << '\n';
  const auto pinned = std::find_if(std::begin(kPinned), std::end(kPinned), [&](auto& p) { return platform == p.platform; });
  ASSERT_NE(pinned, std::end(kPinned)) << "no trace pinned for " << platform << "; this build plays " << hex(first);
  EXPECT_EQ(hex(first), hex(pinned->trace))
      << "play moved: if the change means to, pin the new trace with tools/pin_trace.py and say why in the commit";
}

}  // namespace
