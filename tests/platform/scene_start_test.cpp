// A scene loaded by the frame loop starts in that same frame, which the loading screen covers:
// the agents its components send off at the start are in the crowd with their paths found before
// the first step of play, and no time passes for them until that step.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "platform/fields.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_world.h"
#include "support/test_game.h"

namespace {

using testing_support::TestGame;

/// Sends its object's agent to `target` when the scene starts.
class SendOnStart : public iron::Component {
 public:
  iron::Vec3 target{0.0f};
  static void declare(iron::Fields<SendOnStart>& f) { f.field("target", &SendOnStart::target); }
  void on_first_frame() override { object().get<iron::NavAgent>()->set_destination(target); }
};
IRON_COMPONENT(SendOnStart);

// A floor with a wall across the middle; the walker starts west of it and is sent east, around it,
// when it starts: with the scene, or (`walker_active` false) once switched on later.
std::string yard(bool walker_active) {
  return R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Wall", "position": [0, 2, 0], "components": [{"type": "BoxCollider", "size": [1, 4, 16]}]},
  {"name": "Walker", "position": [-10, 0, 0], "active": )" +
         std::string(walker_active ? "true" : "false") + R"(, "components": [
     {"type": "NavAgent", "speed": 4, "acceleration": 20}, {"type": "SendOnStart", "target": [10, 0, 0]}]}
]})";
}
const char* kLobby = R"({"objects": []})";

const iron::Vec3 kStart{-10, 0, 0};
const iron::Vec3 kTarget{10, 0, 0};

float flat_distance(iron::Vec3 a, iron::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// The yard, come to from the lobby as the game comes to a scene: asked for, loaded by a frame of
/// 1/60 s (shorter than a physics step, so that frame steps nothing).
struct LoadedByAFrame {
  TestGame g;
  explicit LoadedByAFrame(bool background_builds, bool walker_active = true)
      : g({{"Lobby", kLobby}, {"Yard", yard(walker_active)}}) {
    g.runtime().navigation().set_background_builds(background_builds);
    g.runtime().load_scene("Yard");
    g.frames(1);
  }
  iron::Vec3 walker() { return g.object("Walker").position(); }
};

TEST(SceneStart, AgentsSentAtTheStartHoldStillUntilTheFirstStepThenWalkTheirPath) {
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background ? "mesh made on a worker" : "mesh made in the load");
    LoadedByAFrame yard(background);
    ASSERT_EQ(yard.g.runtime().active_scene_name(), "Yard");
    EXPECT_LT(flat_distance(yard.walker(), kStart), 1e-4f) << "no time passed in the load frame";
    // A worker's mesh comes in real time, however fast the frames run; until then nobody walks.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!yard.g.runtime().navigation().built() && std::chrono::steady_clock::now() < give_up) {
      EXPECT_LT(flat_distance(yard.walker(), kStart), 1e-4f) << "no walk before the mesh";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      yard.g.frames(1);
    }
    yard.g.seconds(15.0);
    EXPECT_LT(flat_distance(yard.walker(), kTarget), 1.0f) << "it went around the wall to its destination";
  }
}

TEST(SceneStart, ASettledAgentWalksAsOneThatJoinsInTheFirstStep) {
  // The reference's walker is switched on after the load frame: it starts, joins the crowd and has
  // its path searched in the first step of play, as every agent did before scenes settled.
  LoadedByAFrame reference(false, /*walker_active=*/false);
  reference.g.object("Walker").set_active(true);
  LoadedByAFrame yard(false);
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    reference.g.frames(1);
    yard.g.frames(1);
    EXPECT_LT(flat_distance(yard.walker(), reference.walker()), 0.05f);
  }
  EXPECT_GT(flat_distance(yard.walker(), kStart), 0.5f) << "both are under way";
}

}  // namespace
