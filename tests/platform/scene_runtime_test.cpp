/*
 * Runs small JSON scenes through a test game and checks when component hooks run, how physics
 * steps follow game time, when objects and scenes go away, and what lookups and transforms give
 * back. Probe components append their hook calls to one shared list, so a test that reads it
 * clears it first, runs some frames and then compares the list in order. Time moves by the seconds
 * given to the frame calls, which makes step counts and delays exact. References taken before a
 * change are tested as booleans afterwards, to see whether their object still exists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "probe.h"
#include "support/test_game.h"

using probe::calls;
using probe::Probe;
using testing_support::TestGame;

namespace {

// C has no active flag of its own and is silent just because its parent B is off, so switching on
// B alone wakes both.
const char* kTwoProbes = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "label": "a"}]},
  {"name": "B", "active": false, "components": [{"type": "Probe", "label": "b"}],
   "children": [{"name": "C", "components": [{"type": "Probe", "label": "c"}]}]}
]})";

// The copy must come before the clear, since calls() hands out a reference to the shared list. A
// check thus sees what happened since the previous take.
std::vector<std::string> take_calls() {
  auto c = calls();
  calls().clear();
  return c;
}

TEST(SceneRuntime, FrameRunsHooksInOrderAndOnlyOnLiveComponents) {
  calls().clear();
  TestGame game({{"Test", kTwoProbes}});
  // Loading has already run the created hook of A, while its first-frame hook waits for a frame.
  EXPECT_EQ(take_calls(), (std::vector<std::string>{"a.created"}));

  // A frame of exactly one physics step: first frame, physics, frame, after-frame.
  game.frames(1, 0.02);
  EXPECT_EQ(take_calls(), (std::vector<std::string>{"a.first", "a.physics", "a.frame", "a.after"}));

  // A short frame runs no physics step (nor do the next ones, adding up to less than a step).
  game.frames(1, 0.004);
  EXPECT_EQ(take_calls(), (std::vector<std::string>{"a.frame", "a.after"}));

  // Activating B wakes B and its active child at once; their first frame comes with the next frame.
  game.object("B").set_active(true);
  EXPECT_EQ(take_calls(), (std::vector<std::string>{"b.created", "c.created"}));
  game.frames(1, 0.004);
  // Passes go hook by hook across the scene, not object by object: b.first and c.first come before
  // a.frame although A was already running. The time since the one physics step is 0.008 s, short
  // of the next step at 0.02 s.
  EXPECT_EQ(take_calls(), (std::vector<std::string>{"b.first", "c.first", "a.frame", "b.frame", "c.frame",
                                                    "a.after", "b.after", "c.after"}));

  // A disabled component and an inactive parent both silence the hooks.
  game.get<Probe>("A").set_enabled(false);
  // B's component stays enabled and C stays switched on itself; turning off B is enough to silence
  // both.
  game.object("B").set_active(false);
  game.frames(1, 0.004);
  EXPECT_TRUE(take_calls().empty());
}

TEST(SceneRuntime, ObjectActivatedInAFirstFrameStartsInTheSameFrame) {
  calls().clear();
  TestGame game({{"Test", kTwoProbes}});
  // Set after the scene is loaded but before any frame, so the first-frame hook still finds it.
  game.get<Probe>("A").on_start = [](Probe& p) { p.scene().find_any("B")->set_active(true); };
  take_calls();
  // Half a physics step, which is why the expected list has no physics entries.
  game.frames(1, 0.01);
  EXPECT_EQ(take_calls(), (std::vector<std::string>{"a.first", "b.created", "c.created", "b.first", "c.first",
                                                    "a.frame", "b.frame", "c.frame", "a.after", "b.after",
                                                    "c.after"}));
}

// Destruction waits for the end of the frame, but the hooks already treat the object as gone: the
// rest of this frame's passes skip it and its children, and an object woken and destroyed in the
// same hook never starts.
TEST(SceneRuntime, AnObjectDestroyedThisFrameGetsNoMoreHooks) {
  calls().clear();
  TestGame game({{"Test", R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "a"}]},
    {"name": "B", "components": [{"type": "Probe", "label": "b"}],
     "children": [{"name": "C", "components": [{"type": "Probe", "label": "c"}]}]},
    {"name": "D", "active": false, "components": [{"type": "Probe", "label": "d"}]}]})"}});
  game.frames(1, 0.004);
  // The reference is taken while B exists, so that it can be tested after B is gone.
  iron::ObjRef b = game.object("B").ref();
  game.get<Probe>("A").each_frame = [](Probe& p) {
    p.scene().destroy(*p.scene().find("B"));
    // D is inactive at this point, so find would pass over it; find_any does not.
    iron::SceneObject& d = *p.scene().find_any("D");
    d.set_active(true);
    p.scene().destroy(d);
    // One run is enough: in the next frame B no longer exists and the lookup above would give
    // null.
    p.each_frame = nullptr;
  };
  take_calls();
  game.frames(1, 0.004);
  // a.frame precedes d.created because a probe notes its hook before it runs the test's callback,
  // and waking D runs its created hook at once.
  EXPECT_EQ(take_calls(), (std::vector<std::string>{"a.frame", "d.created", "a.after"}));
  EXPECT_FALSE(b) << "gone at the end of the frame";
  game.frames(1, 0.004);
  EXPECT_EQ(take_calls(), (std::vector<std::string>{"a.frame", "a.after"}));
}

// Passes skip what is not live without looking at it, many entries at a time; switching others on
// or off inside a hook must still count for the rest of that pass, on either side of a block.
TEST(SceneRuntime, HooksSwitchedOnOrOffDuringAPassCountForTheRestOfIt) {
  calls().clear();
  TestGame game({{"Test", R"({"objects": []})"}});
  std::vector<iron::SceneObject*> objects;
  for (int i = 0; i < 150; ++i) {
    objects.push_back(&game.scene().create("P" + std::to_string(i)));
    objects.back()->add<Probe>().label = std::to_string(i);
  }
  game.frames(1, 0.004);  // every probe has started
  // The indices lie on both sides of multiples of 64 (63 and 64, 128), with the last entry, 149,
  // among them.
  for (int i : {1, 63, 64, 100, 128, 149}) objects[i]->set_active(false);
  objects[2]->get<Probe>()->each_frame = [&](Probe& p) {
    objects[100]->set_active(true);   // later in the pass: runs in it
    objects[65]->set_active(false);   // later: skipped
    objects[0]->set_active(false);    // already had its turn
    p.each_frame = nullptr;
  };
  take_calls();
  game.frames(1, 0.004);
  std::vector<std::string> expected;
  for (const char* hook : {".frame", ".after"})
    for (int i = 0; i < 150; ++i) {
      // 100 is absent here because object 2 switches it back on before the pass reaches it, and 65
      // is present because it is switched off in time. Object 0 had its frame call before it was
      // switched off, so it loses its after-frame call alone.
      const bool off = i == 1 || i == 63 || i == 64 || i == 65 || i == 128 || i == 149;
      if (!off && !(i == 0 && std::string(hook) == ".after")) expected.push_back(std::to_string(i) + hook);
    }
  EXPECT_EQ(take_calls(), expected);
}

TEST(SceneRuntime, PhysicsStepsFollowScaledTime) {
  // The expected count is scaled time divided by 0.02 s: 60 frames of 1/60 s at scale 0.5 make 0.5
  // s, so 25 steps. Three frames of 1 s need 50 steps each, 150 uncapped, but the cap cuts them to
  // 10 each, 30. Four frames of 0.25 s need 12.5 each, so the remainder must carry over to reach
  // 50.
  struct Case {
    double frame_seconds;
    float time_scale;
    int frames;
    int expected_steps;
    bool capped = true;
  };
  // Capped (real-time play), a frame runs at most 10 steps; uncapped (fixed frames) all it needs.
  for (const Case& c : {Case{1.0 / 60, 1.0f, 60, 50}, Case{0.1, 1.0f, 3, 15}, Case{1.0 / 60, 0.5f, 60, 25},
                        Case{1.0 / 60, 0.00001f, 600, 0}, Case{1.0, 1.0f, 3, 30}, Case{1.0, 1.0f, 3, 150, false},
                        Case{0.25, 1.0f, 4, 50, false}}) {
    calls().clear();
    TestGame game({{"Test", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})"}});
    game.runtime().clock().set_time_scale(c.time_scale);
    game.runtime().set_physics_step_cap(c.capped);
    game.frames(c.frames, c.frame_seconds);
    // The scene gives this probe no label, so its entries are the bare hook name after the dot.
    EXPECT_EQ(std::count(calls().begin(), calls().end(), ".physics"), c.expected_steps)
        << c.frame_seconds << " s × " << c.frames << " at scale " << c.time_scale << (c.capped ? ", capped" : "");
  }
}

TEST(SceneRuntime, DestructionIsDeferredAndDelayedInGameTime) {
  TestGame game({{"Test", kTwoProbes}});
  iron::ObjRef a = game.object("A").ref();
  iron::ObjRef c = game.object("B/C").ref();

  game.scene().destroy(*a);
  ASSERT_TRUE(a) << "destroy only marks; the object goes at the end of the frame";
  game.frames(1);
  EXPECT_FALSE(a);

  game.scene().destroy_after(game.object("B"), 1.0);
  game.scene().destroy_after(game.object("B"), 5.0);  // never postpones the first request
  // A frame without a given length is 1/60 s, so 59 of them stop just short of the 1 s delay and
  // the next one reaches it. B is inactive throughout, which does not hold up its destruction.
  game.frames(59);
  EXPECT_TRUE(c);
  game.frames(1);
  EXPECT_FALSE(c) << "children go with their parent, 1 s after the first request";
  EXPECT_EQ(game.scene().objects().size(), 0u);
}

TEST(SceneRuntime, DelayedDestructionWaitsLongerWhilePaused) {
  TestGame game({{"Test", kTwoProbes}});
  iron::ObjRef a = game.object("A").ref();
  game.scene().destroy_after(*a, 0.5);
  // At this scale 600 frames, 10 s of real time, add about 0.0001 s of game time to the 0.5 s
  // delay. The 30 frames at full scale further down then supply the 0.5 s.
  game.runtime().clock().set_time_scale(0.00001f);
  game.frames(600);
  EXPECT_TRUE(a);
  game.runtime().clock().set_time_scale(1.0f);
  game.frames(30);
  EXPECT_FALSE(a);
}

TEST(SceneRuntime, SceneLoadReplacesEverythingButKeptObjectsAtTheNextFrame) {
  calls().clear();
  TestGame game({{"First", kTwoProbes},
                 {"Second", R"({"objects": [{"name": "D", "components": [{"type": "Probe", "label": "d"}]}]})"}});
  std::vector<std::string> loaded;
  auto token = std::make_shared<iron::LifeToken>();
  game.runtime().scene_loaded().connect(token, [&](const std::string& name) { loaded.push_back(name); });
  game.scene().keep_across_loads(game.object("B"));
  iron::ObjRef a = game.object("A").ref();
  iron::ObjRef c = game.object("B/C").ref();

  game.runtime().load_scene("Second");
  EXPECT_EQ(game.runtime().active_scene_name(), "First") << "the load waits for the next frame";
  game.frames(1);
  EXPECT_EQ(game.runtime().active_scene_name(), "Second");
  EXPECT_EQ(loaded, (std::vector<std::string>{"Second"}));
  EXPECT_FALSE(a);
  EXPECT_TRUE(c) << "children of a kept object survive with it";
  EXPECT_NE(game.scene().find("D"), nullptr);

  // An index counts the scenes in the order they were given to the game, so 0 is "First".
  game.runtime().load_scene(std::size_t{0});
  game.frames(1);
  EXPECT_EQ(game.runtime().active_scene_name(), "First");
  EXPECT_EQ(game.scene().count_named("B"), 2u) << "the kept B and the newly loaded one";
}

TEST(SceneRuntime, RunWideValuesOutliveSceneLoadsAndStartAfreshWithANewRuntime) {
  // The run-wide value is asked for by its type and starts out default-made, so kills begins at 0.
  struct Tally {
    int kills = 0;
  };
  {
    TestGame game({{"First", kTwoProbes}, {"Second", kTwoProbes}});
    game.runtime().run_wide<Tally>().kills = 3;
    game.runtime().load_scene("Second");
    game.frames(1);
    ASSERT_EQ(game.runtime().active_scene_name(), "Second");
    EXPECT_EQ(game.runtime().run_wide<Tally>().kills, 3);
    EXPECT_EQ(&game.runtime().run_wide<Tally>(), &game.runtime().run_wide<Tally>()) << "one value per runtime";
  }
  TestGame fresh({{"First", kTwoProbes}});
  EXPECT_EQ(fresh.runtime().run_wide<Tally>().kills, 0);
}

TEST(SceneRuntime, LoadingAnUnknownSceneFails) {
  TestGame game({{"Only", kTwoProbes}});
  // The request itself does not throw; the error comes from the frame that carries it out. A
  // failed load leaves the runtime able to take the next request, here an index past the single
  // scene.
  game.runtime().load_scene("Nowhere");
  EXPECT_THROW(game.frames(1), iron::SceneError);
  game.runtime().load_scene(std::size_t{7});
  EXPECT_THROW(game.frames(1), iron::SceneError);
}

TEST(SceneRuntime, LookUpsSkipInactiveObjectsUnlessAsked) {
  TestGame game({{"Test", R"({"objects": [
    {"name": "Hud", "active": false, "children": [{"name": "Timer", "tag": "t"}]},
    {"name": "Hud", "children": [{"name": "Timer", "tag": "t"}, {"name": "Score", "tag": "t"}]}
  ]})"}});
  auto& scene = game.scene();
  // The list is depth first, with a parent before its children: the inactive Hud is 0, its Timer 1
  // and the second Hud 2.
  auto& second_hud = *scene.objects()[2];
  EXPECT_EQ(scene.find("Hud/Timer")->parent(), &second_hud);
  EXPECT_EQ(scene.find_any("Hud/Timer")->parent(), scene.objects()[0].get());
  EXPECT_EQ(scene.find_any("Hud/Score")->parent(), &second_hud) << "a path goes on to the next match";
  EXPECT_EQ(scene.find_with_tag("t")->name(), "Timer");
  // Two of the three tagged objects are live; the count below takes in the Timer under the
  // inactive Hud as well.
  EXPECT_EQ(scene.find_all_with_tag("t").size(), 2u);
  EXPECT_EQ(scene.count_tagged("t"), 3u);
  EXPECT_EQ(scene.find("Nope"), nullptr);
  EXPECT_EQ(scene.find("Hud/Nope"), nullptr);
}

TEST(SceneRuntime, ATagLookUpFollowsEveryChangeOfTheTree) {
  // The answer is kept between changes; after each it must be what a fresh search finds.
  TestGame game({{"Test", R"({"objects": [
    {"name": "Hud", "active": false, "children": [{"name": "First", "tag": "t"}]},
    {"name": "Second", "tag": "t"},
    {"name": "Other", "tag": "u"}
  ]})"}});
  iron::Scene& scene = game.scene();
  const auto fresh = [&]() -> iron::SceneObject* {
    const auto all = scene.find_all_with_tag("t");
    return all.empty() ? nullptr : all.front();
  };
  // The changes build on one another, so their order matters. The answer goes from Second to First
  // when Hud wakes, back to Second when First loses the tag, to Other once Second is destroyed, to
  // Late when Other is switched off, and to null when Late moves under it.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"nothing yet", [] {}},
      {"a parent switched on", [&] { game.object("Hud").set_active(true); }},
      {"the found one tagged anew", [&] { game.object("Hud/First").set_tag("x"); }},
      {"another tagged", [&] { game.object("Other").set_tag("t"); }},
      {"the found one destroyed", [&] { scene.destroy(game.object("Second")); game.frames(1); }},
      {"one created", [&] { scene.create("Late").set_tag("t"); }},
      {"the found one switched off", [&] { game.object("Other").set_active(false); }},
      {"the last one moved under an inactive parent", [&] { game.object("Late").set_parent(&game.object("Other"), false); }},
  };
  for (const auto& [change, make] : changes) {
    SCOPED_TRACE(change);
    // Without this call the lookup after the change might have no earlier answer to return by
    // mistake.
    scene.find_with_tag("t");  // kept from before the change
    make();
    EXPECT_EQ(scene.find_with_tag("t"), fresh());
  }
  EXPECT_EQ(scene.find_with_tag("t"), nullptr) << "the walk ends with none left";
}

TEST(SceneRuntime, WorldTransformComposesParents) {
  TestGame game({{"Test", R"({"objects": [
    {"name": "P", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "children": [{"name": "C", "position": [0, 0, 1]}]}
  ]})"}});
  auto& c = game.object("P/C");
  // The child's offset of 1 is doubled by the parent's scale, turned to +x and added to the
  // parent's 10, which makes 12.
  EXPECT_NEAR(c.position().x, 12.0f, 1e-4);  // +z of a parent turned 90° about y points at +x
  EXPECT_NEAR(c.position().z, 0.0f, 1e-4);
  EXPECT_NEAR(c.forward().x, 1.0f, 1e-4);
  c.set_position({0, 5, 0});
  EXPECT_NEAR(c.position().y, 5.0f, 1e-4);
  // The parent's scale of 2 halves a world height of 5 to a local 2.5.
  EXPECT_NEAR(c.local_position().y, 2.5f, 1e-4);
  c.set_parent(nullptr);
  EXPECT_NEAR(c.position().y, 5.0f, 1e-4) << "re-parenting keeps the world position";
}

}  // namespace
