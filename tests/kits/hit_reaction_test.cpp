// What a hit on an enemy looks like: a flash and sparks, a shove and a shaken view for heavy hits,
// a health bar that drains, and a wreck that bursts, blackens and sinks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "kits/character/enemy_ai.h"
#include "kits/character/hit_reaction.h"
#include "platform/render/camera.h"
#include "platform/render/shape.h"
#include "platform/runtime.h"
#include "support/test_game.h"

namespace {

// The hero at the origin, the enemy 5 m ahead of it along +z.
const char* kStreet = R"({"objects": [
  {"name": "Hero", "tag": "Player"},
  {"name": "Eye", "position": [0, 5, -10], "components": [{"type": "Camera"}]},
  {"name": "Enemy", "tag": "Enemy", "position": [0, 0, 5], "components": [
    {"type": "EnemyAI", "health": 100, "maxHealth": 100}, {"type": "HitReaction", "heavyHit": 35}],
   "children": [
    {"name": "Look", "children": [{"name": "Body", "components": [
      {"type": "Shape", "colour": [0.4, 0.1, 0.1]}]}]},
    {"name": "HealthBar", "position": [0, 4, 0], "children": [{"name": "Look_bar_fill"}]}]}
]})";

// Tests lower the enemy's health directly instead of calling damage(), so the reaction has to show
// up from the changed value on the next frame.
struct Hits : ::testing::Test {
  testing_support::TestGame g{{{"Street", kStreet}}};
  // One frame at full health first, so that a later drop is a change from a state already seen.
  void SetUp() override { g.frames(1); }
  kit::EnemyAI& enemy() { return g.get<kit::EnemyAI>("Enemy"); }
  iron::Shape& body() { return g.get<iron::Shape>("Enemy/Look/Body"); }
  // Local to the enemy, so a shove or a sinking shows here apart from where the enemy itself
  // stands.
  iron::Vec3 look() { return g.object("Enemy/Look").local_position(); }
  int bursts() { return int(g.scene().count_named("Burst")); }
  // The offset depends on game time, so it is the shake at the moment of the call.
  iron::Vec3 shake() {
    return g.get<iron::Camera>("Eye").shake_offset(g.runtime().clock().game_time());
  }
};

TEST_F(Hits, ALightHitFlashesAndSparksWithoutShoving) {
  // Below the heavyHit of 35, so no shove or shake.
  enemy().health -= 20;
  g.frames(1);
  EXPECT_GT(body().colour.y, 0.5f) << "flashed towards white";
  EXPECT_GT(body().glow, 0.5f);
  EXPECT_EQ(bursts(), 1);
  EXPECT_NEAR(glm::length(look()), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(shake()), 0.0f, 1e-4f);
  g.seconds(0.3);
  EXPECT_NEAR(body().colour.y, 0.1f, 1e-4f) << "its own colour again";
  EXPECT_EQ(body().glow, 0.0f);
}

TEST_F(Hits, AHeavyHitShovesItAwayFromTheHeroAndShakesTheView) {
  enemy().health -= 50;
  // A tenth of a second in, while the shove and shake are still under way; a second later both
  // must be gone.
  g.frames(6);
  EXPECT_GT(look().z, 0.5f) << "pushed further from the hero";
  EXPECT_GT(glm::length(shake()), 0.0f);
  g.seconds(1);
  EXPECT_NEAR(glm::length(look()), 0.0f, 1e-4f) << "back on its feet";
  EXPECT_NEAR(glm::length(shake()), 0.0f, 1e-4f);
}

TEST_F(Hits, TheBarDrainsAndTheWreckBurstsBlackensAndSinks) {
  enemy().health = 25;
  g.frames(1);
  // 25 of 100 health leaves the fill at a quarter of its width.
  EXPECT_NEAR(g.object("Enemy/HealthBar/Look_bar_fill").local_scale().x, 0.25f, 1e-4f);
  enemy().health = -10;
  g.frames(1);
  EXPECT_FALSE(g.object("Enemy/HealthBar").active_self()) << "no bar over a wreck";
  EXPECT_EQ(bursts(), 3) << "both hits' sparks and the death's burst";
  g.seconds(0.3);
  EXPECT_LT(body().colour.x, 0.2f) << "blackened";
  // Read from the component, so the waits below follow its setting.
  const float sink_after = g.get<kit::HitReaction>("Enemy").sink_after;
  // With the 0.3 s already waited, this stops about 0.2 s short of the sinking.
  g.seconds(sink_after - 0.5);
  EXPECT_NEAR(look().y, 0.0f, 1e-4f) << "it lies where it fell first";
  g.seconds(3);
  EXPECT_NEAR(look().y, -g.get<kit::HitReaction>("Enemy").sink_depth, 1e-3f) << "then sinks into the street";
}

TEST_F(Hits, TheBarFacesTheEyeWhateverMovesAndTurnsWhenTheViewComesRoundToIt) {
  iron::SceneObject& eye = g.object("Eye");
  iron::SceneObject& enemy_object = g.object("Enemy");
  iron::SceneObject& bar = g.object("Enemy/HealthBar");
  // Its face (the side away from its +z axis) towards the eye, upright.
  const auto faces_the_eye = [&] {
    // Height is dropped because the bar only turns about the vertical; a dot product near -1 means
    // its +z axis points away from the eye.
    iron::Vec3 to_eye = eye.position() - bar.position();
    to_eye.y = 0;
    return glm::dot(bar.forward(), glm::normalize(to_eye)) < -0.999f && std::abs(bar.forward().y) < 1e-4f;
  };
  const iron::Quat looking_back = glm::angleAxis(glm::pi<float>(), iron::kUp);
  const iron::Quat looking_aside = glm::angleAxis(glm::half_pi<float>(), iron::kUp);
  // The moves add up: each case starts from where the earlier ones left the eye and the enemy.
  const std::vector<std::pair<const char*, std::function<void()>>> moves = {
      {"the eye moves", [&] { eye.set_position({8, 5, -6}); }},
      {"the enemy walks", [&] { enemy_object.set_position({-4, 0, 9}); }},
      {"the enemy turns", [&] { enemy_object.set_rotation(glm::angleAxis(1.2f, iron::kUp)); }},
      {"the eye looks back at it", [&] { eye.set_rotation(iron::Quat(1, 0, 0, 0)); }},
  };
  for (const auto& [move, make] : moves) {
    SCOPED_TRACE(move);
    // Meanwhile the eye looked away (back, then aside) and the enemy walked on out of view: its
    // bar is left alone.
    eye.set_rotation(looking_back);
    g.frames(1);
    eye.set_rotation(looking_aside);
    g.frames(1);
    const iron::Quat left = bar.rotation();
    // The step changes the direction from bar to eye, so a bar still being turned would show a
    // different rotation; the comparison is exact.
    enemy_object.set_position(enemy_object.position() + iron::Vec3(1, 0, 0));
    g.frames(1);
    EXPECT_EQ(bar.rotation(), left) << "turned while out of view";
    // The view comes back and the move is made before the same single frame, so the bar has to be
    // right in the first frame it is seen again, not one later.
    eye.set_rotation(iron::Quat(1, 0, 0, 0));
    make();
    g.frames(1);
    EXPECT_TRUE(faces_the_eye());
  }
}

}  // namespace
