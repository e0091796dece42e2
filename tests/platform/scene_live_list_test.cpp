// The scene's lists of live components, which per-frame services walk instead of the scene: they
// must follow every way a component comes alive or stops being so, as it happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "support/test_game.h"

namespace {

using testing_support::TestGame;

// Minimal component with no behaviour of its own, so a test sees nothing but whether it is listed.
class Beacon : public iron::Component {
 public:
  // Opts the type into a per-type live list, which live<Beacon>() walks. A subclass inherits the
  // flag but does not join this list.
  static constexpr bool kListed = true;
};
IRON_COMPONENT(Beacon);

/// Names of the objects whose beacons are listed, sorted (the list keeps no order).
std::vector<std::string> listed(const iron::Scene& scene) {
  std::vector<std::string> names;
  // Names are not deduplicated, so a beacon listed twice shows up twice and fails the comparison.
  for (const Beacon& b : scene.live<Beacon>()) names.push_back(b.object().name());
  std::sort(names.begin(), names.end());
  return names;
}

// B starts inactive and C sits under a parent, so liveness has to take in the object's own state
// and its ancestors'. As loaded, the list is A, C and D.
const char* kScene = R"({"objects": [
  {"name": "A", "components": [{"type": "Beacon"}]},
  {"name": "B", "active": false, "components": [{"type": "Beacon"}]},
  {"name": "Parent", "children": [{"name": "C", "components": [{"type": "Beacon"}]}]},
  {"name": "D", "components": [{"type": "Beacon"}]}]})";

using Names = std::vector<std::string>;

TEST(SceneLiveList, FollowsEveryChangeOfLiveness) {
  struct Case {
    const char* what;
    std::function<void(TestGame&)> change;
    Names after;
  };
  // Each row makes one change to a freshly loaded scene and gives the full sorted list expected
  // afterwards, so a wrongly kept entry fails just as a missing one does.
  const Case cases[] = {
      {"as loaded", [](TestGame&) {}, {"A", "C", "D"}},
      {"disabled", [](TestGame& g) { g.get<Beacon>("A").set_enabled(false); }, {"C", "D"}},
      {"disabled and enabled again",
       [](TestGame& g) {
         g.get<Beacon>("A").set_enabled(false);
         g.get<Beacon>("A").set_enabled(true);
       },
       {"A", "C", "D"}},
      {"object activated", [](TestGame& g) { g.scene().find_any("B")->set_active(true); }, {"A", "B", "C", "D"}},
      {"parent deactivated", [](TestGame& g) { g.object("Parent").set_active(false); }, {"A", "D"}},
      {"disabled while inactive, then activated",
       [](TestGame& g) {
         // B is live only when its object is active and its beacon enabled. Activating the object
         // alone must not list it.
         iron::SceneObject& b = *g.scene().find_any("B");
         b.get<Beacon>()->set_enabled(false);
         b.set_active(true);
       },
       {"A", "C", "D"}},
      {"moved under an inactive parent", [](TestGame& g) { g.object("A").set_parent(g.scene().find_any("B")); },
       {"C", "D"}},
      {"destroyed (at the end of the frame)",
       [](TestGame& g) {
         g.scene().destroy(g.object("A"));
         g.frames(1);
       },
       {"C", "D"}},
      {"added at run time", [](TestGame& g) { g.scene().create("E").add<Beacon>(); }, {"A", "C", "D", "E"}},
      {"added to an inactive object", [](TestGame& g) { g.scene().find_any("B")->add<Beacon>(); }, {"A", "C", "D"}},
      {"another scene loaded", [](TestGame& g) { g.runtime().load_scene_now("Empty"); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game per case keeps one row's change out of the next row's result.
    TestGame game({{"Main", kScene}, {"Empty", R"({"objects": []})"}});
    c.change(game);
    EXPECT_EQ(listed(game.scene()), c.after);
  }
}

TEST(SceneLiveList, StaysRightThroughManyLeavingFromTheMiddle) {
  // Leaving swaps the last entry into the gap; every moved entry must still be findable.
  TestGame game({{"Main", R"({"objects": []})"}});
  std::vector<iron::SceneObject*> objects;
  for (int i = 0; i < 8; ++i) {
    objects.push_back(&game.scene().create("O" + std::to_string(i)));
    objects.back()->add<Beacon>();
  }
  // The order matters. With O0 to O7 listed in creation order, removing 3 moves O7 into its slot
  // and removing 0 moves O6. Removing 7 then takes out an entry that has already moved, and puts
  // O5 in its place, which is removed next.
  for (int i : {3, 0, 7, 5}) objects[i]->set_active(false);
  EXPECT_EQ(listed(game.scene()), (Names{"O1", "O2", "O4", "O6"}));
  for (int i : {0, 5}) objects[i]->set_active(true);
  // O2 leaves by being disabled rather than deactivated, from the middle of a list that has just
  // grown again.
  objects[2]->get<Beacon>()->set_enabled(false);
  EXPECT_EQ(listed(game.scene()), (Names{"O0", "O1", "O4", "O5", "O6"}));
}

// A kind whose list takes its subclasses too, and subclasses of both kinds.
class Sentry : public iron::Component {
 public:
  static constexpr bool kListed = true;
  using ListedAs = Sentry;
};
IRON_COMPONENT(Sentry);
// Inherits ListedAs = Sentry, so turrets go into the Sentry list.
class Turret : public Sentry {};
IRON_COMPONENT(Turret);
// Beacon declares no ListedAs, so a Lantern stays out of the Beacon list although it inherits
// kListed.
class Lantern : public Beacon {};
IRON_COMPONENT(Lantern);

TEST(SceneLiveList, TakesSubclassesOnlyIntoABaseThatAsksForThem) {
  TestGame game({{"Main", R"({"objects": [
    {"name": "S", "components": [{"type": "Sentry"}]}, {"name": "T", "components": [{"type": "Turret"}]},
    {"name": "B", "components": [{"type": "Beacon"}]}, {"name": "L", "components": [{"type": "Lantern"}]}]})"}});
  auto sentries = [&] {
    Names names;
    for (const Sentry& s : game.scene().live<Sentry>()) names.push_back(s.object().name());
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(sentries(), (Names{"S", "T"}));
  EXPECT_EQ(listed(game.scene()), Names{"B"}) << "a plain listed kind keeps its subclasses out";
  // A subclass must also leave and rejoin the base's list. S goes before T returns, so the list
  // empties in between.
  game.get<Turret>("T").set_enabled(false);
  EXPECT_EQ(sentries(), Names{"S"});
  game.object("S").set_active(false);
  game.get<Turret>("T").set_enabled(true);
  EXPECT_EQ(sentries(), Names{"T"});
}

}  // namespace
