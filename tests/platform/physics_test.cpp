// The physics world through real scenes: falling and landing, forces, trigger reports, raycasts.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "support/test_game.h"

namespace {

using iron::Collider;
using iron::RigidBody;
using iron::Vec3;
using testing_support::TestGame;

// The tests count on this: frames(n, kStep) means n steps, so 1 m/s covers 0.02 m a frame and the
// reports of each step can be counted.
constexpr double kStep = 0.02;  // one frame of this length runs exactly one physics step

/// Records every trigger report its object gets, reading the other collider's object meanwhile.
class TriggerLog : public iron::Component {
 public:
  // The text is made when the report arrives, since the other object may be gone by the time a
  // test reads it. The pointer serves only for comparing which collider was handed over.
  struct Entry {
    std::string text;  // "enter Mover/Player"
    Collider* other;
  };
  void on_trigger_enter(Collider& c) override { add("enter", c); }
  void on_trigger_stay(Collider& c) override { add("stay", c); }
  void on_trigger_exit(Collider& c) override { add("exit", c); }

  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (auto& e : entries) out.push_back(e.text);
    return out;
  }
  std::vector<Entry> entries;

 private:
  // Reads name and tag through the collider, so the other object must still exist while reports
  // are handed out. An object without a tag gives a text ending in the slash, such as "enter
  // Ball/".
  void add(const char* kind, Collider& c) {
    entries.push_back({std::string(kind) + " " + c.object().name() + "/" + c.object().tag(), &c});
  }
};
IRON_COMPONENT(TriggerLog);

/// Switches off whatever enters this object's trigger.
class DisableOnEnter : public iron::Component {
 public:
  // Switches off the other side's collider, not its own, while the reports of the step are still
  // being handed out.
  void on_trigger_enter(Collider& c) override { c.set_enabled(false); }
};
IRON_COMPONENT(DisableOnEnter);

/// A pickup: gone once something touches it.
class DestroyOnEnter : public iron::Component {
 public:
  // Asks for its own object's destruction from inside a report, with other listeners of the same
  // pair possibly still to be told.
  void on_trigger_enter(Collider&) override { scene().destroy(object()); }
};
IRON_COMPONENT(DestroyOnEnter);

// `objects` is the inside of a JSON array: objects parted by commas, without the brackets. That is
// why text appended to kGround or kZone starts with a comma.
TestGame game_with(const std::string& objects) { return TestGame({{"Main", "{\"objects\": [" + objects + "]}"}}); }

/// The `index`-th collider of the object at `path`.
Collider& collider(TestGame& game, const std::string& path, std::size_t index = 0) {
  // Counts colliders only, in component order. On a "Cart" made of a RigidBody and two
  // BoxColliders, index 1 is the second box although it is the third component.
  std::size_t seen = 0;
  for (auto& c : game.object(path).components())
    if (auto* col = dynamic_cast<Collider*>(c.get()))
      if (seen++ == index) return *col;
  // A wrong path or index in a test ends in a clear message instead of a null reference.
  throw std::logic_error("no collider " + std::to_string(index) + " on " + path);
}

// One unit thick and centred on the origin, so its top is at y = 0.5. Without a RigidBody it is
// static.
const std::string kGround =
    R"({"name": "Ground", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})";

// --- Bodies ---------------------------------------------------------------------------------

TEST(PhysicsBodies, DynamicSphereFallsAndComesToRestOnStaticBox) {
  TestGame game = game_with(kGround + R"(,
    {"name": "Ball", "position": [0, 5, 0],
     "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "RigidBody", "mass": 2}]})");
  iron::SceneObject& ball = game.object("Ball");

  // After 25 steps n(n+1)/2 is 325, so the ball has dropped 1.275 m. The textbook g t²/2 would
  // give 1.226 m; the tolerance tells them apart, which fixes that each step updates the velocity
  // before the position.
  game.frames(25, kStep);
  // Free fall, integrated step by step: y = y0 - g dt² n(n+1)/2, v = -g n dt.
  EXPECT_NEAR(ball.position().y, 5.0f - 9.81f * 0.0004f * 325, 1e-3);
  EXPECT_NEAR(game.get<RigidBody>("Ball").velocity().y, -9.81f * 0.5f, 1e-3);

  // The 4 m down to the ground take about 46 steps, so by step 125 the ball has had some 1.5 s to
  // settle.
  game.frames(100, kStep);
  const float resting = ball.position().y;
  EXPECT_NEAR(resting, 1.0f, 0.03);  // ground top at 0.5, plus the radius
  // A second look half a second later catches a ball that is still sinking or bouncing.
  game.frames(25, kStep);
  EXPECT_NEAR(ball.position().y, resting, 0.005);
  EXPECT_NEAR(game.get<RigidBody>("Ball").velocity().y, 0.0f, 0.05);
}

TEST(PhysicsBodies, GravityCanBeSwitchedAtRunTime) {
  TestGame game = game_with(R"({"name": "Ball", "position": [0, 5, 0],
     "components": [{"type": "SphereCollider"}, {"type": "RigidBody", "gravity": false}]})");
  // Exact equality is meant: with gravity off and no force, a second of simulation may not shift
  // the ball at all.
  game.frames(50, kStep);
  EXPECT_EQ(game.object("Ball").position(), Vec3(0, 5, 0));
  EXPECT_EQ(game.get<RigidBody>("Ball").velocity(), Vec3(0));

  // Ten steps of gravity give -1.962 m/s and a drop of 0.216 m, to about y = 4.784, below the 4.9
  // asked for.
  game.get<RigidBody>("Ball").set_gravity(true);
  game.frames(10, kStep);
  EXPECT_NEAR(game.get<RigidBody>("Ball").velocity().y, -9.81f * 0.2f, 1e-3);
  const Vec3 fallen = game.object("Ball").position();
  EXPECT_LT(fallen.y, 4.9f);

  game.get<RigidBody>("Ball").kinematic = true;  // held where it is, gravity or not
  game.frames(10, kStep);
  EXPECT_EQ(game.object("Ball").position(), fallen);

  game.get<RigidBody>("Ball").kinematic = false;  // and free again from there, at rest
  // With gravity off, only a leftover velocity could move the ball. The -1.962 m/s from before
  // would show as 0.039 m in one step, far outside the tolerance.
  game.get<RigidBody>("Ball").set_gravity(false);
  game.frames(1, kStep);
  EXPECT_NEAR(game.object("Ball").position().y, fallen.y, 1e-4);
}

TEST(PhysicsBodies, KinematicBodyFollowsItsObjectAndPushesDynamicOnes) {
  TestGame game = game_with(R"(
    {"name": "Pusher", "position": [-3, 0, 0],
     "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "kinematic": true}]},
    {"name": "Crate", "position": [0, 0, 0],
     "components": [{"type": "SphereCollider"}, {"type": "RigidBody", "gravity": false}]})");
  iron::SceneObject& pusher = game.object("Pusher");
  // The pusher goes 0.05 m a step from x = -3 to x = 1. Its front face reaches the crate's side at
  // x = -0.5 after 40 steps and shoves it for the other 40.
  for (int i = 1; i <= 80; ++i) {
    pusher.set_position({-3.0f + 0.05f * i, 0, 0});
    game.frames(1, kStep);
    // Nothing in the simulation moves a kinematic body: not gravity, not the crate.
    ASSERT_EQ(pusher.position(), Vec3(-3.0f + 0.05f * i, 0, 0));
  }
  // No one set this velocity: it comes from the object's movement, 0.05 m in 0.02 s, or 2.5 m/s.
  // Contacts need it to push the crate along.
  EXPECT_NEAR(game.get<RigidBody>("Pusher").velocity().x, 0.05f / kStep, 1e-2);
  // The pusher's front face is at x = 1.5; the crate (radius 0.5) was shoved ahead of it.
  EXPECT_GT(game.object("Crate").position().x, 1.9f);
  // The crate has to be really moving, not merely pushed out of the overlap.
  EXPECT_GT(game.get<RigidBody>("Crate").velocity().x, 0.0f);
}

TEST(PhysicsBodies, DynamicBodyRotationIsWrittenBackUnlessFrozen) {
  // Both runs differ only in the freeze flag. The crate drops onto an edge, tilted by 30 degrees,
  // so a free one must topple.
  for (bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen" : "free");
    TestGame game = game_with(kGround + R"(,
      {"name": "Crate", "position": [0, 2, 0], "rotation": [0, 0, 30],
       "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "freezeRotation": )" +
                              std::string(frozen ? "true" : "false") + "}]}");
    const iron::Quat start = game.object("Crate").rotation();
    game.frames(150, kStep);
    // The rotation from start to end, reduced to its angle about whatever axis. The nearest flat
    // position is 30 degrees away, the next one 60.
    const float turned = glm::degrees(glm::angle(glm::inverse(start) * game.object("Crate").rotation()));
    if (frozen)
      EXPECT_NEAR(turned, 0.0f, 0.1f);
    else
      EXPECT_NEAR(turned, 30.0f, 1.0f);  // toppled flat onto a face
  }
}

TEST(PhysicsBodies, VelocitySetBeforeTheBodyJoinsIsKept) {
  TestGame game = game_with(R"({"name": "Ball", "active": false,
     "components": [{"type": "SphereCollider"}, {"type": "RigidBody", "gravity": false}]})");
  RigidBody& body = game.get<RigidBody>("Ball");
  // The object is inactive, so no simulated body takes this velocity yet; the component has to
  // keep it and report it back.
  body.set_velocity({1, 0, 0});
  game.frames(3, kStep);
  EXPECT_EQ(body.velocity(), Vec3(1, 0, 0));
  EXPECT_EQ(game.object("Ball").position(), Vec3(0));

  game.object("Ball").set_active(true);
  // At 1 m/s five steps make 0.1 m, so the step of the first frame after activation counts in
  // full, already with the stored velocity.
  game.frames(5, kStep);
  EXPECT_NEAR(game.object("Ball").position().x, 5 * kStep, 1e-5);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5);
}

TEST(PhysicsBodies, ForcesOfAFrameAreSummedAndAppliedForOneStep) {
  struct Case {
    float mass;
    std::vector<Vec3> forces_per_frame;
    int frames;
  };
  // The third row adds up to (4, 2, -4). Over three steps, 0.06 s in all, on 0.5 kg that gives
  // (0.48, 0.24, -0.48) m/s. The last row's forces cancel, so the heavy body must stay at rest.
  const Case cases[] = {
      {1.0f, {{10, 0, 0}}, 1},
      {4.0f, {{0, 0, 8}}, 5},
      {0.5f, {{3, 0, 0}, {0, 2, 0}, {1, 0, -4}}, 3},
      {250.0f, {{1000, 0, 0}, {-1000, 0, 0}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mass " + std::to_string(c.mass));
    // Gravity is off so that the forces alone account for the velocity.
    TestGame game = game_with(R"({"name": "Body", "components": [{"type": "SphereCollider"},
      {"type": "RigidBody", "gravity": false, "mass": )" + std::to_string(c.mass) + "}]}");
    RigidBody& body = game.get<RigidBody>("Body");
    Vec3 sum(0);
    for (const Vec3& f : c.forces_per_frame) sum += f;
    for (int i = 0; i < c.frames; ++i) {
      // The forces go in anew before every frame, since a frame's step uses them up.
      for (const Vec3& f : c.forces_per_frame) body.add_force(f);
      game.frames(1, kStep);
    }
    const Vec3 expected = sum * float(c.frames * kStep) / c.mass;
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(body.velocity()[axis], expected[axis], 1e-4);
    // A sum that lingered would take the first case from 0.2 to 0.8 m/s in these three steps.
    game.frames(3, kStep);  // no force: the sum was used up
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(body.velocity()[axis], expected[axis], 1e-4);
  }
}

// --- Triggers -------------------------------------------------------------------------------

const std::string kZone = R"({"name": "Zone", "tag": "Zone", "components": [
    {"type": "BoxCollider", "size": [2, 2, 2], "trigger": true}, {"type": "TriggerLog"}]})";

// `body` holds the fields of the RigidBody as JSON. The mover starts at x = -5, clear of the
// triggers around the origin, so a test decides with set_position when it arrives.
std::string mover(const std::string& name, const std::string& body) {
  return R"({"name": ")" + name + R"(", "tag": "Player", "position": [-5, 0, 0], "components": [
      {"type": "SphereCollider"}, {"type": "RigidBody", )" + body + R"(}, {"type": "TriggerLog"}]})";
}

using Texts = std::vector<std::string>;

TEST(PhysicsTriggers, BodyMovedThroughATriggerGetsEnterStayExitOnBothSides) {
  // One kinematic and one dynamic body. The dynamic one has no gravity, so it stays where
  // set_position puts it.
  for (const std::string body : {R"("kinematic": true)", R"("gravity": false)"}) {
    SCOPED_TRACE(body);
    TestGame game = game_with(kZone + "," + mover("Mover", body));
    TriggerLog& zone = game.get<TriggerLog>("Zone");
    TriggerLog& player = game.get<TriggerLog>("Mover");
    // The box's nearest edge is at (1, 1), 0.4 away along both axes and so 0.566 from the centre,
    // more than the radius of 0.5. The sphere's bounding box starts at 0.9 and does reach in.
    game.object("Mover").set_position({1.4f, 1.4f, 0});  // by the zone's edge: bounding boxes meet, shapes don't
    game.frames(2, kStep);
    EXPECT_TRUE(zone.entries.empty());

    game.object("Mover").set_position({0.5f, 0, 0});
    // The first step of an overlap brings the enter alone, without a stay alongside it.
    game.frames(1, kStep);
    ASSERT_EQ(zone.texts(), Texts{"enter Mover/Player"});
    EXPECT_EQ(zone.entries[0].other, &collider(game, "Mover"));
    ASSERT_EQ(player.texts(), Texts{"enter Zone/Zone"});
    EXPECT_EQ(player.entries[0].other, &collider(game, "Zone"));

    // One stay for each of the three steps, after the single enter.
    game.frames(3, kStep);
    EXPECT_EQ(zone.texts(), (Texts{"enter Mover/Player", "stay Mover/Player", "stay Mover/Player", "stay Mover/Player"}));
    EXPECT_EQ(player.texts().size(), 4u);

    game.object("Mover").set_position({5, 0, 0});
    // Three steps, but only one more entry: the exit comes once, and then the pair is silent.
    game.frames(3, kStep);
    EXPECT_EQ(zone.texts().back(), "exit Mover/Player");
    EXPECT_EQ(zone.texts().size(), 5u);
    EXPECT_EQ(player.texts().back(), "exit Zone/Zone");
    EXPECT_EQ(player.texts().size(), 5u);
  }
}

TEST(PhysicsTriggers, OverlapsAreJudgedWhereTheStepLeftThings) {
  struct Case {
    const char* name;
    bool block_is_trigger;
    const char* ball_colliders;
  };
  const Case cases[] = {
      {"solid ball into a trigger", true, R"({"type": "SphereCollider"})"},
      // The trigger rides on the body; the solid core is far smaller, so only the trigger touches.
      {"trigger on a ball into a solid", false,
       R"({"type": "SphereCollider", "radius": 0.1}, {"type": "SphereCollider", "trigger": true})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the ball has a body. The two cases swap which side carries the trigger, and the block's
    // log must read the same.
    TestGame game = game_with(R"({"name": "Block", "components": [{"type": "BoxCollider", "size": [2, 2, 2],
      "trigger": )" + std::string(c.block_is_trigger ? "true" : "false") + R"(}, {"type": "TriggerLog"}]},
      {"name": "Ball", "position": [-3.25, 0, 0], "components": [{"type": "RigidBody", "gravity": false}, )" +
                              c.ball_colliders + "]}");
    // The steps end at x = -2.75, -2.25, -1.75 and -1.25. The sphere meets the face from x = -1.5
    // on, so the third step falls 0.25 m short and the fourth is 0.25 m in.
    game.get<RigidBody>("Ball").set_velocity({25, 0, 0});
    TriggerLog& block = game.get<TriggerLog>("Block");
    float x = -3.25f;  // 0.5 m a step: never just grazing the face
    // The bound on x ends the loop if no report comes. In the second case the solid core, touching
    // only from x = -1.1, has not reached the block when the trigger reports.
    while (block.entries.empty() && x < 0) {
      game.frames(1, kStep);
      // Reported in the very step that brought the radius-0.5 sphere past the face at x = -1.
      const float now = game.object("Ball").position().x;
      // Fails both ways: for a report one step early and for one that comes a step late.
      EXPECT_EQ(block.entries.empty(), now < -1.5f) << "at x = " << now;
      x = now;
    }
    EXPECT_EQ(block.texts(), Texts{"enter Ball/"});
  }
}

// Traffic: a collider its object moves a little every step, as the crowd moves cars, creeps into
// and out of a trigger on a body, along each axis, both ways and across a corner. The reports come
// in the very steps the shapes begin and cease to overlap, whatever the broadphase does with its
// boxes meanwhile (it re-sorts a moving box only every few steps).
TEST(PhysicsTriggers, AColliderCreepingThroughATriggerIsReportedWhenTheShapesMeetAndPart) {
  // All of unit length, the slanted one too (0.36 + 0.64 = 1), so the car covers 0.05 m a step
  // whichever way it goes.
  const Vec3 ways[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0.6f, 0, 0.8f}};
  for (const Vec3& way : ways) {
    SCOPED_TRACE("along " + std::to_string(way.x) + ", " + std::to_string(way.y) + ", " + std::to_string(way.z));
    // The car has no body and is moved purely through its object; the pair is reported because the
    // guard has one.
    TestGame game = game_with(R"({"name": "Guard", "components": [{"type": "RigidBody", "kinematic": true},
      {"type": "BoxCollider", "size": [2, 2, 2], "trigger": true}, {"type": "TriggerLog"}]},
      {"name": "Car", "position": [0, 0, 9], "components": [{"type": "SphereCollider", "radius": 0.5}]})");
    const TriggerLog& guard = game.get<TriggerLog>("Guard");
    bool inside = false;
    int entered = 0;
    for (int i = 0; i <= 120; ++i) {
      // Runs from -3.02 to 2.98. The odd 0.02 keeps the car off exact contact along the axes: the
      // touch at 1.5 falls between the steps at 1.52 and 1.47 going in, and between 1.48 and 1.53
      // going out.
      const Vec3 at = way * (-3.02f + 0.05f * float(i));
      game.object("Car").set_position(at);
      const std::size_t before = guard.entries.size();
      game.frames(1, kStep);
      // How far the sphere's centre is from the box: the shapes overlap within the radius.
      const float gap = glm::length(at - glm::clamp(at, Vec3(-1.0f), Vec3(1.0f))) - 0.5f;
      // texts() returns a new vector at each call, so both iterators below must come from this one
      // copy. Cutting it at `before` leaves the reports of this step only.
      const Texts all = guard.texts();
      const Texts now(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
      // Within a millimetre of touching, rounding may decide either way, so such a step is not
      // judged.
      if (std::abs(gap) > 1e-3f) {
        const Texts expected = gap < 0 ? Texts{inside ? "stay Car/" : "enter Car/"}
                               : inside ? Texts{"exit Car/"}
                                        : Texts{};
        EXPECT_EQ(now, expected) << "at step " << i << ", " << gap << " m apart";
      }
      // Follows the reports and not the gap, so that after an unjudged step the next expectation
      // still fits what the guard was told.
      if (!now.empty()) inside = now.back() != "exit Car/";
      entered += !now.empty() && now.back() == "enter Car/";
    }
    // A pair that was lost and found again on the way through would count twice here.
    EXPECT_EQ(entered, 1);
    EXPECT_FALSE(inside);
  }
}

TEST(PhysicsTriggers, OnlyPairsWithABodyAreReportedOncePerStep) {
  // The bubble spans y = 0.4 to 1.0: inside the zone, but above the road's top at 0.25 and the
  // moved sign's at 0. The hero is 8 m up, so its trigger has only its own capsule near.
  TestGame game = game_with(kZone + R"(,
    {"name": "Road", "components": [{"type": "BoxCollider", "size": [10, 0.5, 10]}]},
    {"name": "Sign", "position": [-5, 0, 0], "components": [{"type": "SphereCollider"}, {"type": "TriggerLog"}]},
    {"name": "Hero", "position": [0, 8, 0], "components": [{"type": "RigidBody", "kinematic": true},
      {"type": "CapsuleCollider"}, {"type": "SphereCollider", "radius": 1.5, "trigger": true},
      {"type": "TriggerLog"}]},
    {"name": "Bubble", "position": [0, 0.7, 0], "components": [{"type": "RigidBody", "kinematic": true},
      {"type": "SphereCollider", "radius": 0.3, "trigger": true}, {"type": "TriggerLog"}]})");
  game.object("Sign").set_position({0, -0.5f, 0});  // a static collider moved into the zone
  game.frames(1, kStep);
  // Zone against Road and Sign is static against static; Hero's trigger overlaps only its own
  // capsule. Zone and Bubble are both triggers and find each other twice, yet report once.
  EXPECT_EQ(game.get<TriggerLog>("Zone").texts(), Texts{"enter Bubble/"});
  EXPECT_EQ(game.get<TriggerLog>("Bubble").texts(), Texts{"enter Zone/Zone"});
  // The sign does lie in the zone, but neither has a body, so neither side is told.
  EXPECT_TRUE(game.get<TriggerLog>("Sign").entries.empty());
  EXPECT_TRUE(game.get<TriggerLog>("Hero").entries.empty());
}

TEST(PhysicsTriggers, ReportsComeInSceneOrderWithExitsFirst) {
  // Zed stands before Abe in the scene, against the alphabet, so sorting by name would fail the
  // first check. East stands before West, so plain scene order without exits first would fail the
  // second.
  TestGame game = game_with(R"(
    {"name": "East", "position": [3, 0, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 2], "trigger": true}]},
    {"name": "West", "components": [{"type": "BoxCollider", "size": [2, 2, 2], "trigger": true}, {"type": "TriggerLog"}]},
    )" + mover("Zed", R"("kinematic": true)") + "," + mover("Abe", R"("kinematic": true)"));
  game.object("Zed").set_position({0, 0, 0});
  game.object("Abe").set_position({0.2f, 0, 0});
  game.frames(1, kStep);
  EXPECT_EQ(game.get<TriggerLog>("West").texts(), (Texts{"enter Zed/Player", "enter Abe/Player"}));

  // One jump out of West, which ends at x = 1, and into East, which starts at x = 2, so a single
  // step holds both an exit and an enter.
  game.object("Zed").set_position({3, 0, 0});
  game.frames(1, kStep);
  EXPECT_EQ(game.get<TriggerLog>("Zed").texts(), (Texts{"enter West/", "exit West/", "enter East/"}));
}

TEST(PhysicsTriggers, PartOfABodyIsReportedAsItsOwnCollider) {
  // The two boxes lie around x = 1.3 and x = 3.3. The first spans 0.8 to 1.8 and reaches past the
  // zone's face at x = 1; the second starts at 2.8 and stays clear.
  TestGame game = game_with(kZone + R"(,
    {"name": "Cart", "position": [2.3, 0, 0], "components": [{"type": "RigidBody", "kinematic": true},
      {"type": "BoxCollider", "center": [-1, 0, 0]}, {"type": "BoxCollider", "center": [1, 0, 0]}]})");
  game.frames(1, kStep);
  ASSERT_EQ(game.get<TriggerLog>("Zone").entries.size(), 1u);
  // The report names the one box that touches, not the body or its other part.
  EXPECT_EQ(game.get<TriggerLog>("Zone").entries[0].other, &collider(game, "Cart", 0));
}

TEST(PhysicsTriggers, SwitchingTheOtherSideOffEndsThePairUntilSwitchedBackOn) {
  // `set` flips one switch and is used in both directions. `mover_hears` is what the mover itself
  // is told when it goes off: an inactive object gets no reports.
  struct Case {
    const char* name;
    void (*set)(TestGame&, bool on);
    Texts mover_hears;  // its object stays active only when just the collider is switched off
  };
  const Case cases[] = {
      {"collider", [](TestGame& g, bool on) { collider(g, "Mover").set_enabled(on); }, {"exit Zone/Zone"}},
      {"object", [](TestGame& g, bool on) { g.object("Mover").set_active(on); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame game = game_with(kZone + "," + mover("Mover", R"("kinematic": true)"));
    game.object("Mover").set_position({0, 0, 0});
    game.frames(1, kStep);
    TriggerLog& zone = game.get<TriggerLog>("Zone");
    TriggerLog& player = game.get<TriggerLog>("Mover");
    // Drops the enter of the first step, so the checks below see only what the switch causes.
    zone.entries.clear();
    player.entries.clear();

    c.set(game, false);
    // Four steps, so a repeated exit would show up as well.
    game.frames(4, kStep);
    EXPECT_EQ(zone.texts(), Texts{"exit Mover/Player"});
    // The exit still hands over the same collider, although it is switched off by then.
    EXPECT_EQ(zone.entries[0].other, &collider(game, "Mover"));
    EXPECT_EQ(player.texts(), c.mover_hears);

    // The mover hasn't moved, yet being switched on again starts the overlap afresh with an enter,
    // not a stay.
    c.set(game, true);
    game.frames(1, kStep);
    EXPECT_EQ(zone.texts().back(), "enter Mover/Player");
  }
}

TEST(PhysicsTriggers, DestroyingTheOtherObjectMidOverlapStopsItsReports) {
  TestGame game = game_with(kZone + "," + mover("Mover", R"("kinematic": true)"));
  game.object("Mover").set_position({0, 0, 0});
  game.frames(2, kStep);
  TriggerLog& zone = game.get<TriggerLog>("Zone");
  game.scene().destroy(game.object("Mover"));
  game.frames(1, kStep);  // still there during this frame's step, gone at its end
  ASSERT_EQ(game.scene().find_any("Mover"), nullptr);
  const std::size_t heard = zone.entries.size();
  // Five more steps may add nothing, neither a stay nor an exit, once the object is gone.
  game.frames(5, kStep);
  EXPECT_EQ(zone.entries.size(), heard);
  EXPECT_EQ(zone.texts().back(), "stay Mover/Player");  // a destroyed collider can't be handed to an exit
}

TEST(PhysicsTriggers, HandlersMayDestroyOrSwitchOffDuringTheDispatch) {
  // On both objects the acting component stands before the log, so its handler runs first and the
  // log shows what still gets through afterwards.
  TestGame game = game_with(R"(
    {"name": "Coin", "position": [0, 0, 4], "components": [{"type": "SphereCollider", "trigger": true},
      {"type": "DestroyOnEnter"}, {"type": "TriggerLog"}]},
    {"name": "Gate", "components": [{"type": "BoxCollider", "size": [2, 2, 2], "trigger": true},
      {"type": "DisableOnEnter"}, {"type": "TriggerLog"}]},
    )" + mover("Mover", R"("kinematic": true)"));
  TriggerLog& player = game.get<TriggerLog>("Mover");

  game.object("Mover").set_position({0, 0, 4});
  // destroy() takes effect at the frame's end, so the coin's collider still exists for the mover's
  // own enter in the same step.
  game.frames(1, kStep);
  EXPECT_EQ(game.scene().find_any("Coin"), nullptr);
  EXPECT_EQ(player.texts(), Texts{"enter Coin/"});
  // No stay and no exit may follow from a coin that no longer exists.
  game.frames(3, kStep);
  EXPECT_EQ(player.texts(), Texts{"enter Coin/"});

  // The gate's first component switches the mover's collider off; nobody after it hears the enter.
  game.object("Mover").set_position({0, 0, 0});
  game.frames(3, kStep);
  EXPECT_FALSE(collider(game, "Mover").enabled());
  // The mover keeps its old coin entry; apart from that only exits are allowed. An "enter
  // Mover/Player" in the gate's log, or an "enter Gate/" in the mover's, would mean that the
  // dispatch went on with a collider already switched off.
  for (auto* log : {&game.get<TriggerLog>("Gate"), &player})
    for (const std::string& text : log->texts())
      EXPECT_TRUE(text.starts_with("exit") || text == "enter Coin/") << text;
}

// --- Raycasts -------------------------------------------------------------------------------

TEST(PhysicsRaycast, HitsTheNearestSolidColliderAndSkipsTriggers) {
  // Along +z from the origin the solid faces lie at 4.5 (Wall), 8.5 (Far) and 13 (Big, doubled to
  // 2 units). The glass at 1.9 is a trigger and must not count. The cart stands aside at x = 10,
  // with its farther box listed first.
  TestGame game = game_with(R"(
    {"name": "Glass", "position": [0, 0, 2], "components": [{"type": "BoxCollider", "size": [2, 2, 0.2], "trigger": true}]},
    {"name": "Wall", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [2, 2, 1]}]},
    {"name": "Far", "position": [0, 0, 9], "components": [{"type": "BoxCollider", "size": [2, 2, 1]}]},
    {"name": "Big", "position": [0, 0, 14], "scale": [2, 2, 2], "components": [{"type": "BoxCollider"}]},
    {"name": "Cart", "position": [10, 0, 0], "components": [{"type": "RigidBody", "kinematic": true},
      {"type": "BoxCollider", "center": [0, 0, 6]}, {"type": "BoxCollider", "center": [0, 0, 3]}]})");
  game.frames(1, kStep);

  struct Case {
    Vec3 from, direction;
    float max;
    const char* ignore;  // "" for none
    const char* hit;     // "" for no hit
    // Which of the object's colliders is hit, counted as collider() counts them.
    std::size_t part;
    float distance;
  };
  // Distances are world lengths, not multiples of `direction`. A maximum of 4 ends short of the
  // wall at 4.5, and a zero direction simply hits nothing. The cart's rows show that the nearest
  // box wins whatever its place in the list: index 1 from the front, index 0 from behind.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, 20, "", "Wall", 0, 4.5f},
      {{0, 0, 0}, {0, 0, 5}, 20, "", "Wall", 0, 4.5f},  // direction needs no unit length
      {{0, 0, 0}, {0, 0, 1}, 20, "Wall", "Far", 0, 8.5f},
      {{0, 0, 0}, {0, 0, 1}, 4, "", "", 0, 0},
      {{0, 0, 10.5f}, {0, 0, 1}, 20, "", "Big", 0, 2.5f},  // scaled: its face is at z = 13
      {{0, 0, 0}, {0, 0, 0}, 20, "", "", 0, 0},
      {{10, 0, 0}, {0, 0, 1}, 20, "", "Cart", 1, 2.5f},
      {{10, 0, 20}, {0, 0, -1}, 20, "", "Cart", 0, 13.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("towards ") + (*c.hit ? c.hit : "nothing") + " ignoring '" + c.ignore + "'");
    // Tests the first character, so an empty name means that nothing is ignored.
    const Collider* ignore = *c.ignore ? &collider(game, c.ignore) : nullptr;
    auto hit = game.runtime().physics().raycast(c.from, c.direction, c.max, ignore);
    if (!*c.hit) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &collider(game, c.hit, c.part));
    EXPECT_NEAR(hit->distance, c.distance, 1e-3);
    // Reached only after a hit, so the row with the zero direction, which can't be normalized, has
    // already left the loop.
    const Vec3 along = glm::normalize(c.direction);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(hit->point[axis], c.from[axis] + along[axis] * c.distance, 1e-3);
      // Every ray here meets its face head on, so the normal points straight back along it.
      EXPECT_NEAR(hit->normal[axis], -along[axis], 1e-3);
    }
  }
}

TEST(PhysicsSphereCast, TouchesTheEdgeARayUnderItsCentrePassesBy) {
  // A step whose edge (x = 0.5, y = -0.5) lies beside the sphere's centre line, a floor under it,
  // and a trigger pane across the path.
  TestGame game = game_with(R"(
    {"name": "Glass", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [4, 0.2, 4], "trigger": true}]},
    {"name": "Step", "position": [1, -1, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "Floor", "position": [0, -3, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]})");
  game.frames(1, kStep);
  // Radius 0.8 with the edge 0.5 to the side puts the centre 0.6245 above the edge at touch.
  // Starting from y = 2, that is 2.5 - 0.6245 = 1.8755 of travel.
  const float rise = std::sqrt(0.8f * 0.8f - 0.5f * 0.5f);  // of the centre above the edge at touch
  struct Case {
    float radius;
    const char* ignore;
    const char* hit;  // "" for no hit
    float distance;
    Vec3 normal;
  };
  // The floor's top is at y = -2.5, so radius 0.4 stops with its centre at -2.1 after 4.1, and
  // radius 0.8 at -1.7 after 3.7. At the edge the normal points from the edge to the centre, so it
  // leans. A radius of 0 finds nothing, not even the floor.
  const Case cases[] = {
      {0.8f, "", "Step", 2.5f - rise, {-0.5f / 0.8f, rise / 0.8f, 0}},
      {0.4f, "", "Floor", 4.1f, {0, 1, 0}},  // narrower than the gap to the edge
      {0.8f, "Step", "Floor", 3.7f, {0, 1, 0}},
      {0.0f, "", "", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("radius ") + std::to_string(c.radius) + " ignoring '" + c.ignore + "'");
    const Collider* ignore = *c.ignore ? &collider(game, c.ignore) : nullptr;
    // The sphere starts wholly above the glass (bottom at 1.2, pane top at 1.1), so it has to pass
    // through the trigger on its way.
    auto hit = game.runtime().physics().sphere_cast({0, 2, 0}, c.radius, {0, -1, 0}, 10, ignore);
    if (!*c.hit) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &collider(game, c.hit));
    // Within the few centimetres of the backend's collision margin.
    EXPECT_NEAR(hit->distance, c.distance, 0.05f);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(hit->normal[axis], c.normal[axis], 0.05f);
  }
}

TEST(PhysicsRaycast, SeesCollidersSwitchedOffMovedOrDestroyedAtOnce) {
  TestGame game = game_with(R"(
    {"name": "Wall", "position": [0, 0, 5], "components": [{"type": "BoxCollider"}]},
    {"name": "Far", "position": [0, 0, 9], "components": [{"type": "BoxCollider"}]},
    {"name": "Side", "position": [5, 0, 3], "components": [{"type": "BoxCollider"}]})");
  game.frames(1, kStep);
  // Looks afresh at each call and runs no frame, so every answer shows the scene as it is at that
  // moment.
  auto nearest = [&] {
    auto hit = game.runtime().physics().raycast({0, 0, 0}, {0, 0, 1}, 50);
    return hit ? hit->collider->object().name() : std::string("none");
  };
  EXPECT_EQ(nearest(), "Wall");
  collider(game, "Wall").set_enabled(false);
  EXPECT_EQ(nearest(), "Far");
  // Its front face is then at z = 2.5, ahead of the wall at 4.5, which is switched on again just
  // below.
  game.object("Side").set_position({0, 0, 3});  // into the ray's path, with no step in between
  collider(game, "Wall").set_enabled(true);
  EXPECT_EQ(nearest(), "Side");
  game.scene().destroy(game.object("Side"));
  // Unlike switching off or moving, destroying needs the frame to end before the object is gone.
  game.frames(1, kStep);
  EXPECT_EQ(nearest(), "Wall");
}

// --- Keeping up with the scene ----------------------------------------------------------------

TEST(PhysicsSync, CollidersFollowWhatHappensToTheirParents) {
  struct Case {
    const char* what;
    void (*change)(TestGame&);
    float distance;  // from the origin along +z to the first hit; 0 for none
  };
  // Turning the parent by 180 degrees puts the wall behind the ray. Doubling its scale moves the
  // wall's centre to z = 10 and its half size to 1, so the face is at 9. Under "Mover" the wall
  // keeps its local position, so it ends at z = 10 with its face at 9.5; keeping its world place
  // would give 4.5.
  const Case cases[] = {
      {"nothing", [](TestGame&) {}, 4.5f},
      {"parent moved", [](TestGame& g) { g.object("Holder").set_position({0, 0, 2}); }, 6.5f},
      {"parent turned", [](TestGame& g) { g.object("Holder").set_rotation(iron::quat_from_euler_degrees({0, 180, 0})); },
       0},
      {"parent scaled", [](TestGame& g) { g.object("Holder").set_local_scale(Vec3(2)); }, 9.0f},
      {"parent deactivated", [](TestGame& g) { g.object("Holder").set_active(false); }, 0},
      {"moved under another parent",
       [](TestGame& g) { g.object("Holder/Wall").set_parent(&g.object("Mover"), false); }, 9.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame game = game_with(R"({"name": "Holder", "children": [{"name": "Wall", "position": [0, 0, 5],
        "components": [{"type": "BoxCollider"}]}]},
      {"name": "Mover", "position": [0, 0, 5]})");
    // Puts the wall into the physics world at its first place, so the raycast has to notice a
    // change and not just a first position.
    game.frames(1, kStep);
    c.change(game);
    // No step in between: a raycast brings in what moved.
    auto hit = game.runtime().physics().raycast({0, 0, 0}, {0, 0, 1}, 50);
    if (c.distance == 0) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, c.distance, 1e-3);
  }
}

TEST(PhysicsSync, ATriggerOnAChildRidesWithItsParent) {
  // An enemy's hit volume: a child of an object that the game (not the simulation) moves.
  TestGame game = game_with(R"({"name": "Enemy", "position": [-10, 0, 0], "children": [{"name": "HitVolume",
        "components": [{"type": "SphereCollider", "trigger": true}, {"type": "TriggerLog"}]}]},
      )" + mover("Hero", R"("kinematic": true)"));
  game.object("Hero").set_position({0, 0, 0});
  game.frames(2, kStep);
  TriggerLog& volume = game.get<TriggerLog>("Enemy/HitVolume");
  EXPECT_TRUE(volume.entries.empty());
  // Only the parent is moved. The child's sphere comes within 0.5 of the hero's centre, less than
  // the two radii together, and must report in the next step.
  game.object("Enemy").set_position({0.5f, 0, 0});
  game.frames(1, kStep);
  EXPECT_EQ(volume.texts(), Texts{"enter Hero/Player"});
  game.object("Enemy").set_position({10, 0, 0});
  game.frames(1, kStep);
  EXPECT_EQ(volume.texts().back(), "exit Hero/Player");
}

TEST(PhysicsSync, ABodyAddedAtRunTimeTakesItsObjectsCollider) {
  TestGame game = game_with(kGround + R"(,
    {"name": "Rock", "position": [0, 5, 0], "components": [{"type": "SphereCollider", "radius": 0.5}]})");
  game.frames(5, kStep);
  EXPECT_EQ(game.object("Rock").position(), Vec3(0, 5, 0)) << "a static collider stays where it is put";
  // Until now the sphere was a static collider. The new body has to take it over from there and,
  // with its default settings, fall under gravity.
  game.object("Rock").add<RigidBody>();
  // Three seconds, while the 4 m fall takes about 0.9. It ends at the ground's top of 0.5 plus the
  // radius; a body without the rock's collider would drop straight through.
  game.frames(150, kStep);
  EXPECT_NEAR(game.object("Rock").position().y, 1.0f, 0.03) << "fallen onto the ground as a body";
}

}  // namespace
