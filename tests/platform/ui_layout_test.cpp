/*
 * Checks where ui_box puts rects for different anchors, window sizes and nesting, which UI objects
 * ui_draw_order lists and in what order, and which camera active_camera picks. The tests build a
 * scene from JSON text, sometimes change it, and then ask these functions directly, without
 * drawing anything. Boxes are in reference units, in which a 1280 × 720 window has scale 1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/ui/layout.h"
#include "support/test_game.h"

using testing_support::TestGame;

namespace {

// Builds a scene with a single 200 × 100 "Panel"; the anchor and offsets are pasted into the JSON
// as they are, so the anchor must need no escaping.
std::string rect_scene(const std::string& anchor, float x, float y) {
  return R"({"objects": [{"name": "Panel", "components": [{"type": "UiRect", "anchor": ")" + anchor +
         R"(", "x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) +
         R"(, "width": 200, "height": 100}]}]})";
}

struct AnchorCase {
  const char* anchor;
  float x, y;
  iron::UiBox expected;  // on the 1280×720 reference screen
};

// Offsets are added to the pinned place, right and down being positive. "top_right" with x = -10
// gives 1280 - 200 - 10 = 1070, and "centre" with x = 30 gives (1280 - 200) / 2 + 30 = 570. "fill"
// ignores the rect's own size and uses the offsets as margins on both sides: 1280 - 2 × 40 = 1200
// and 720 - 2 × 30 = 660.
TEST(UiLayout, AnchorsPinTheRectToTheParentsMatchingPoint) {
  const AnchorCase cases[] = {
      {"top_left", 10, 20, {10, 20, 200, 100}},
      {"top", 0, 5, {540, 5, 200, 100}},
      {"top_right", -10, 20, {1070, 20, 200, 100}},
      {"left", 0, 0, {0, 310, 200, 100}},
      {"centre", 30, -40, {570, 270, 200, 100}},
      {"right", 0, 0, {1080, 310, 200, 100}},
      {"bottom_left", 10, -10, {10, 610, 200, 100}},
      {"bottom", 0, 0, {540, 620, 200, 100}},
      {"bottom_right", -20, -20, {1060, 600, 200, 100}},
      {"fill", 40, 30, {40, 30, 1200, 660}},
  };
  for (const auto& c : cases) {
    TestGame game({{"S", rect_scene(c.anchor, c.x, c.y)}});
    const iron::UiBox b = iron::ui_box(game.object("Panel"), iron::ui_screen(1280, 720));
    EXPECT_FLOAT_EQ(b.x, c.expected.x) << c.anchor;
    EXPECT_FLOAT_EQ(b.y, c.expected.y) << c.anchor;
    EXPECT_FLOAT_EQ(b.w, c.expected.w) << c.anchor;
    EXPECT_FLOAT_EQ(b.h, c.expected.h) << c.anchor;
  }
}

TEST(UiLayout, TheReferenceScreenScalesUniformlyAndGrowsAlongTheLongerSide) {
  struct Case {
    int width, height;
    float scale, area_w, area_h;
  } cases[] = {
      {1280, 720, 1.0f, 1280, 720},
      {640, 360, 0.5f, 1280, 720},
      {2560, 720, 1.0f, 2560, 720},  // wide: more room left and right
      {1280, 1440, 1.0f, 1280, 1440},  // tall: more room above and below
  };
  for (const auto& c : cases) {
    // The scale is the smaller of width / 1280 and height / 720, and the area is the window
    // divided by it. For 2560 × 720 that is min(2, 1) = 1, so the area is 2560 wide; for 640 × 360
    // it is 0.5, and the area stays 1280 × 720.
    const iron::UiScreen s = iron::ui_screen(c.width, c.height);
    EXPECT_FLOAT_EQ(s.scale, c.scale) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(s.area.w, c.area_w) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(s.area.h, c.area_h) << c.width << "x" << c.height;
  }
  // A control pinned to the right edge stays at the right edge of a wide window.
  TestGame game({{"S", rect_scene("top_right", 0, 0)}});
  const iron::UiBox b = iron::ui_box(game.object("Panel"), iron::ui_screen(2560, 720));
  EXPECT_FLOAT_EQ(b.x + b.w, 2560);
}

TEST(UiLayout, ChildrenAreLaidOutInTheNearestLaidOutAncestor) {
  // "Group" has no rect, so "Ok" is placed in the dialog's box as if it were a direct child: its
  // left edge is at 840 - 10 - 100 = 730 and its top at 510 - 10 - 50 = 450.
  TestGame game({{"S", R"({"objects": [
    {"name": "Dialog", "components": [{"type": "UiRect", "anchor": "centre", "width": 400, "height": 300}],
     "children": [{"name": "Group", "children": [
       {"name": "Ok", "components": [{"type": "UiRect", "anchor": "bottom_right", "x": -10, "y": -10,
                                      "width": 100, "height": 50}]}]}]}]})"}});
  const iron::UiBox ok = iron::ui_box(game.object("Dialog/Group/Ok"), iron::ui_screen(1280, 720));
  // The dialog spans 440 … 840 × 210 … 510; the group has no rect of its own.
  EXPECT_FLOAT_EQ(ok.x, 840 - 10 - 100);
  EXPECT_FLOAT_EQ(ok.y, 510 - 10 - 50);
}

// Two UI branches, one of them hidden, and an object that is not part of the UI.
constexpr const char* kTreeScene = R"({"objects": [
  {"name": "A", "components": [{"type": "UiRect"}], "children": [{"name": "A1", "components": [{"type": "UiRect"}]}]},
  {"name": "Hidden", "active": false, "components": [{"type": "UiRect"}],
   "children": [{"name": "H1", "components": [{"type": "UiRect"}]}]},
  {"name": "B", "components": [{"type": "UiRect"}]},
  {"name": "NotUi"}]})";

// "H1" is active itself but drops out with its inactive parent, and "NotUi" is left out for having
// no UiRect.
TEST(UiLayout, DrawingOrderPutsChildrenAfterParentsAndSkipsInactiveBranches) {
  TestGame game({{"S", kTreeScene}});
  std::vector<std::string> names;
  for (auto* o : iron::ui_draw_order(game.scene())) names.push_back(o->name());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "B"}));
}

TEST(UiLayout, TheKeptDrawingOrderFollowsEveryChangeOfTheTree) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<void(TestGame&)> change;
    Names after;
  };
  // Each list is what the starting order A, A1, B turns into. A new or moved child comes after its
  // parent and any earlier children, and showing or destroying an object takes its children along.
  const Case cases[] = {
      {"a branch shown", [](TestGame& g) { g.object("Hidden").set_active(true); }, {"A", "A1", "Hidden", "H1", "B"}},
      {"a child hidden", [](TestGame& g) { g.object("A/A1").set_active(false); }, {"A", "B"}},
      {"an object made", [](TestGame& g) { g.scene().create("C", &g.object("A")).add<iron::UiRect>(); },
       {"A", "A1", "C", "B"}},
      {"a rect added", [](TestGame& g) { g.object("NotUi").add<iron::UiRect>(); }, {"A", "A1", "B", "NotUi"}},
      {"moved under another parent", [](TestGame& g) { g.object("A/A1").set_parent(&g.object("B")); },
       {"A", "B", "A1"}},
      {"destroyed",
       [](TestGame& g) {
         // The frame that follows lets the destruction take effect before the order is read; "A1"
         // goes with its parent.
         g.scene().destroy(g.object("A"));
         g.frames(1);
       },
       {"B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame game({{"S", kTreeScene}});
    // The result is dropped on purpose. Without this call the order would be worked out for the
    // first time after the change, and a stale one could not show up.
    iron::ui_draw_order(game.scene());  // worked out and kept before the change
    c.change(game);
    Names names;
    for (auto* o : iron::ui_draw_order(game.scene())) names.push_back(o->name());
    EXPECT_EQ(names, c.after);
  }
}

TEST(ActiveCamera, IsTheLiveOneWithTheHighestPriorityFirstInSceneOrderAmongEquals) {
  TestGame game({{"S", R"({"objects": [
    {"name": "Menu", "components": [{"type": "Camera", "priority": 0}]},
    {"name": "Hero", "components": [{"type": "Camera", "priority": 5}]},
    {"name": "Car", "components": [{"type": "Camera", "priority": 5}]},
    {"name": "Off", "active": false, "components": [{"type": "Camera", "priority": 9}]}]})"}});
  // active_camera gives null when no camera is live, which becomes "none" so that it can be
  // compared like a name.
  auto active_name = [&] {
    const iron::Camera* c = iron::active_camera(game.scene());
    return c ? c->object().name() : std::string("none");
  };
  EXPECT_EQ(active_name(), "Hero");
  // "Hero" and "Car" share priority 5; with the first one gone the second takes over, ahead of
  // "Menu" with 0.
  game.object("Hero").set_active(false);
  EXPECT_EQ(active_name(), "Car");
  // Priority 9 counted for nothing while its object was inactive; now it beats the rest at once.
  game.object("Off").set_active(true);
  EXPECT_EQ(active_name(), "Off");
  for (auto* name : {"Menu", "Car", "Off"}) game.object(name).set_active(false);
  EXPECT_EQ(active_name(), "none");
}

}  // namespace
