// The small components of the scene chain: the two loading screens, the timed cover, the timed
// reveal of result elements, and keeping objects across loads without duplicates.
#include <gtest/gtest.h>

#include <string>

#include "menus/menu_scenes.h"
#include "platform/ui/widgets.h"
#include "support/test_game.h"

using menu_test::kEmptyScene;
using testing_support::TestGame;

namespace {

// Runs each small scene component in a scene text of its own and checks it on both sides of its
// deadline, so that acting too early fails as well as acting too late. Time moves on only through
// the frames and seconds calls, and a requested scene becomes active in a later frame. In this
// text the notice starts hidden and its button calls "ok" on the "Screen" object, which holds the
// loading component.
constexpr const char* kLoading = R"({"objects": [
  {"name": "instruction", "active": false, "children": [
    {"name": "ok", "components": [{"type": "Button", "onClick": [{"target": "Screen", "call": "ok"}]}]}]},
  {"name": "Screen", "components": [{"type": "loading_handler", "instruction": "instruction"}]}
]})";

TEST(LoadingScreen, FirstPassShowsTheNoticeUntilAcknowledgedThenLoadsThreeSecondsLater) {
  TestGame game({{"Loading", kLoading}, {"MainScene", kEmptyScene}});
  game.seconds(0.05);
  EXPECT_FALSE(game.object("instruction").active_self());
  game.seconds(0.1);
  EXPECT_TRUE(game.object("instruction").active_self()) << "the notice shows after 0.1 s";
  // A long wait proves that no timer closes the notice or loads the scene behind it.
  game.seconds(20);
  EXPECT_EQ(game.runtime().active_scene_name(), "Loading") << "it waits for the player";
  ASSERT_TRUE(game.get<iron::Button>("instruction/ok").press());
  EXPECT_FALSE(game.object("instruction").active_self());
  // Stored at the press, so the next loading screen finds it and skips the notice.
  EXPECT_EQ(game.store().get_int("show", 0), 1);
  // The three seconds count from the acknowledgement, not from the start of the scene: 2.95 s is
  // too early and 3.05 s is enough.
  game.seconds(2.95);
  EXPECT_EQ(game.runtime().active_scene_name(), "Loading");
  game.seconds(0.1);
  EXPECT_EQ(game.runtime().active_scene_name(), "MainScene");
}

TEST(LoadingScreen, LaterPassesSkipTheNoticeAndLoadAfterThreePointOneSeconds) {
  // The game starts in an empty scene so that "show" is stored before the loading component begins
  // and reads it.
  TestGame game({{"Boot", kEmptyScene}, {"Loading", kLoading}, {"MainScene", kEmptyScene}});
  game.store().set_int("show", 1);
  game.runtime().load_scene("Loading");
  game.frames(1);
  // The 3.1 s are the 0.1 s before the notice would show plus the usual 3 s. This stops just
  // before that, and the next step passes it.
  game.seconds(3.05);
  EXPECT_EQ(game.runtime().active_scene_name(), "Loading");
  EXPECT_FALSE(game.object("instruction").active_self());
  game.seconds(0.1);
  EXPECT_EQ(game.runtime().active_scene_name(), "MainScene");
}

TEST(LoadingScreen, PlainScreenGoesOnAtOnce) {
  TestGame game({{"Plain", R"({"objects": [{"name": "Screen", "components": [{"type": "loadingScript"}]}]})"},
                 {"MainScene", kEmptyScene}});
  // The first frame starts the component and still shows the old scene; the load takes effect in
  // the second.
  game.frames(1);
  EXPECT_EQ(game.runtime().active_scene_name(), "Plain");
  game.frames(1);
  EXPECT_EQ(game.runtime().active_scene_name(), "MainScene");
}

TEST(Cover, ShowsForTheFirstThreeSeconds) {
  TestGame game({{"Covered", R"({"objects": [
    {"name": "Cover", "active": false},
    {"name": "Screen", "components": [{"type": "BG_Load", "BG_Loade": "Cover"}]}]})"}});
  game.frames(1);
  // The scene text has the cover switched off, so it is the component that turns it on.
  EXPECT_TRUE(game.object("Cover").active_self());
  game.seconds(2.9);
  EXPECT_TRUE(game.object("Cover").active_self());
  game.seconds(0.2);
  EXPECT_FALSE(game.object("Cover").active_self());
}

TEST(ResultReveal, ElementsAppearTwoToSixSecondsAfterTheScreenShows) {
  TestGame game({{"Result", R"({"objects": [
    {"name": "Screen", "active": false, "components": [{"type": "canvas_setting",
      "Result": "Screen/Result", "score": "Screen/score", "B1": "Screen/B1", "B2": "Screen/B2", "B3": "Screen/B3"}],
     "children": [{"name": "Result", "active": false}, {"name": "score", "active": false},
                  {"name": "B1", "active": false}, {"name": "B2", "active": false}, {"name": "B3", "active": false}]}]})"}});
  // Longer than the whole reveal takes, so a timer running from the scene load instead of from
  // activation would be caught.
  game.seconds(10);
  EXPECT_FALSE(game.object("Screen/Result").active_self()) << "nothing before the screen shows";
  game.object("Screen").set_active(true);
  const char* elements[] = {"Screen/Result", "Screen/score", "Screen/B1", "Screen/B2", "Screen/B3"};
  for (int shown = 0; shown <= 5; ++shown) {
    // Half a second past the moment element `shown` - 1 was due (2 s for the first, then one a second).
    game.seconds(shown == 0 ? 1.5 : 1.0);
    // The time since activation is 1.5 + `shown` seconds, and element i is due at 2 + i. At
    // `shown` = 2 that is 3.5 s, so elements 0 and 1 are visible and the rest hidden. Going over
    // all five also proves that earlier ones stay.
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(game.object(elements[i]).active_self(), i < shown) << elements[i] << " at " << shown;
  }
}

// "Manager" carries two keeping components, and neither may take the object it sits on for a
// duplicate.
constexpr const char* kKeeping = R"({"objects": [
  {"name": "Music", "tag": "BG_Sound", "components": [{"type": "Dontdestroyonload_sound"}]},
  {"name": "Manager", "tag": "Manager", "components": [{"type": "DontDestroOnload"}, {"type": "DontDestroyonload"}]}
]})";

TEST(KeptObjects, SurviveLoadsAndTheCopyOfAReturnVisitRemovesItself) {
  TestGame game({{"Menu", kKeeping}, {"Other", kEmptyScene}});
  game.frames(1);
  // The addresses are kept because a count of one cannot tell whether the old object or the newly
  // loaded copy survived.
  iron::SceneObject* music = &game.object("Music");
  iron::SceneObject* manager = &game.object("Manager");
  game.runtime().load_scene("Other");
  game.frames(1);
  EXPECT_EQ(game.scene().count_named("Music"), 1u);
  EXPECT_EQ(game.scene().count_named("Manager"), 1u);
  // Loading this scene again creates a second copy of each object beside the kept one.
  game.runtime().load_scene("Menu");
  game.frames(1);
  EXPECT_EQ(game.scene().count_named("Music"), 1u);
  EXPECT_EQ(game.scene().count_named("Manager"), 1u);
  EXPECT_EQ(&game.object("Music"), music) << "the first copy stays";
  EXPECT_EQ(&game.object("Manager"), manager);
}

// The twins have different names and different component types, so what they are matched by is the
// tag. Each finds another object with its tag, and neither counts as the first, so both go. A tag
// on kept objects must therefore be used once per scene.
TEST(KeptObjects, TwinsInOneSceneBothRemoveThemselves) {
  TestGame game({{"Twins", R"({"objects": [
    {"name": "A", "tag": "Same", "components": [{"type": "Dontdestroyonload_sound"}]},
    {"name": "B", "tag": "Same", "components": [{"type": "DontDestroOnload"}]},
    {"name": "C", "tag": "Other", "components": [{"type": "DontDestroOnload"}]}]})"}});
  game.frames(1);
  EXPECT_EQ(game.scene().count_tagged("Same"), 0u);
  EXPECT_EQ(game.scene().count_named("C"), 1u) << "alone with its tag";
}

}  // namespace
