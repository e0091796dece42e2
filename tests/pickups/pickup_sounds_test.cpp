// Every kind of pickup is heard when the hero takes it, mixed on a loopback device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/audio/audio_service.h"
#include "support/test_game.h"

namespace {

using testing_support::TestGame;

constexpr int kRate = 44100;
// 44100 / 60 = 735 samples, the sound of one game frame at 60 frames a second.
constexpr int kFrameSamples = kRate / 60;
// Samples reach 32767, so this is about 1.5% of full scale: above faint noise, well below a clip
// played nearby.
constexpr int kAudible = 500;

/// The listener at the origin, the hero far behind it, and one pickup just ahead.
std::string field_with(const std::string& pickup) {
  // The hero carries Pick_Bonus because a coin has only a tag and a collider and no script of its
  // own. The other pickups react through their own component.
  return R"({"objects": [{"name": "ears", "components": [{"type": "AudioListener"}]},
    {"name": "Hero", "tag": "Player", "position": [0, 0, -40], "components": [{"type": "SphereCollider"},
      {"type": "RigidBody", "kinematic": true}, {"type": "Pick_Bonus"}]},
    {"name": "Pickup", "position": [0, 0, 4], )" + pickup + "}]}";
}

TEST(PickupSounds, EachPickupIsHeardWhenTheHeroTakesIt) {
  const struct {
    const char* what;
    const char* pickup;
  } cases[] = {
      {"a health pack", R"("components": [{"type": "SphereCollider", "trigger": true}, {"type": "Increase_Health"}])"},
      {"the key", R"("components": [{"type": "SphereCollider", "trigger": true}, {"type": "key_check"}])"},
      {"the first power's bottle", R"("components": [{"type": "SphereCollider", "trigger": true}, {"type": "bottle_1"}])"},
      {"the second power's bottle",
       R"("components": [{"type": "SphereCollider", "trigger": true}, {"type": "bottle_2"}])"},
      {"the map that calls enemies in",
       R"("components": [{"type": "SphereCollider", "trigger": true}, {"type": "map_get"}])"},
      {"a coin", R"("tag": "Bonus", "components": [{"type": "SphereCollider", "trigger": true}])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame game({{"Field", field_with(c.pickup)}});
    std::ostringstream err;
    // The loopback device hands the mixed samples back to the test, so no sound hardware is
    // needed. Where it cannot be opened there is no audio service, and the test is skipped with
    // the reason.
    iron::start_audio(game.runtime(), [](std::string& why) { return iron::AudioDevice::open_loopback(kRate, why); },
                      err);
    auto* audio = game.runtime().service<iron::AudioService>();
    if (!audio) GTEST_SKIP() << err.str();
    // Renders one frame of sound after each game frame, keeping the two in step, and returns the
    // loudest sample of the stretch.
    const auto loudest_over = [&](int frames) {
      int peak = 0;
      for (int i = 0; i < frames; ++i) {
        game.frames(1);
        for (auto s : audio->device().render(kFrameSamples)) peak = std::max(peak, std::abs(int(s)));
      }
      return peak;
    };
    // Ten quiet frames with the hero far away rule out a sound that plays when the scene starts,
    // which would otherwise pass for the pickup.
    EXPECT_LT(loudest_over(10), kAudible) << "nothing is heard before";
    game.object("Hero").set_position({0, 0, 4});
    // Twenty frames, a third of a second, leave time for the contact to be reported and the clip
    // to be mixed.
    EXPECT_GT(loudest_over(20), kAudible);
  }
}

}  // namespace
