// The four menu scenes as shipped, drawn offscreen: each shows a backdrop and not just sky, and its
// key controls are drawn inside the rects their layout gives them, in the states a player reaches.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "offscreen.h"
#include "platform/scene.h"
#include "platform/settings_store.h"
#include "platform/ui/layout.h"
#include "platform/ui/sight.h"
#include "platform/ui/widgets.h"
#include "support/shipped_scene.h"

using testing_support::Offscreen;
using testing_support::Picture;

namespace {

/// Colours in the picture, coarsely quantised, sampled every 8 pixels.
std::size_t colour_count(const Picture& p) {
  // With every eighth pixel both ways, a 1280×720 picture gives 160 × 90 = 14400 samples, enough
  // to tell a varied backdrop from a plain one without visiting every pixel.
  std::set<int> colours;
  for (int y = 0; y < p.height; y += 8)
    for (int x = 0; x < p.width; x += 8) {
      const testing_support::Rgb c = p.at(x, y);
      // Each channel drops to 16 levels and takes four bits of the key, so near shades count once.
      // For example (230, 25, 25) becomes 14, 1, 1 and the key 14·256 + 1·16 + 1 = 3601.
      colours.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
    }
  return colours.size();
}

/// Pixels where two pictures of the same size differ, inside or outside a box of window pixels.
struct Difference {
  int inside = 0, outside = 0;
};
// Walks the size of `a` and reads `b` at the same places, so both pictures must come from the same
// screen.
Difference difference(const Picture& a, const Picture& b, const iron::UiBox& box) {
  constexpr int kMargin = 2;  // edges of the box may round either way
  Difference d;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      // Colour distances up to 30 count as equal, so slight shading differences land in neither
      // total.
      if (a.at(x, y).distance(b.at(x, y)) <= 30) continue;
      const bool in = x >= box.x - kMargin && x < box.x + box.w + kMargin && y >= box.y - kMargin &&
                      y < box.y + box.h + kMargin;
      // A pixel counts in exactly one total. With a box at x 100, 50 wide, and the margin of 2,
      // columns 98 to 151 are inside and 152 is outside.
      ++(in ? d.inside : d.outside);
    }
  return d;
}

// The screen lives for the whole test, while `start` replaces the runtime, so object references
// taken from an earlier start must not be used after the next one. `runtime` is null until `start`
// has run.
class Menus : public ::testing::Test {
 protected:
  /// Starts `scene` over a fresh store holding `store`, runs `seconds`, then presses `presses`.
  void start(const char* scene, double seconds, const std::vector<std::pair<const char*, int>>& store = {},
             const std::vector<std::string>& presses = {}) {
    runtime = testing_support::start_shipped_scene(1, scene);
    // Stored values go in before the first frame is run here, so the scene's frames already see
    // them.
    for (auto& [key, value] : store) runtime->store().set_int(key, value);
    frames(seconds);
    for (const std::string& path : presses) {
      // A failed assertion leaves only this method, not the test that called it; a caller that
      // goes on to use the scene has to check for fatal failures itself.
      iron::SceneObject* o = runtime->scene().find(path);
      ASSERT_NE(o, nullptr) << path << " is not on screen";
      ASSERT_TRUE(o->get<iron::Button>()->press()) << path;
      // Six frames let one press take effect before the next path is looked up, since a later
      // press may be on a panel that an earlier one opens.
      frames(0.1);
    }
  }
  void frames(double seconds) {
    // Adding a half rounds to the nearest frame, so a product that falls just short of a whole
    // number doesn't lose one: 0.1 s gives 6 frames and 2.5 s gives 150.
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) runtime->run_frame(1.0 / 60);
  }
  iron::SceneObject& object(const std::string& path) {
    iron::SceneObject* o = runtime->scene().find_any(path);
    if (!o) ADD_FAILURE() << "no object " << path;
    return *o;
  }
  /// The object's rect in window pixels.
  iron::UiBox pixels_of(const std::string& path) {
    // Layout boxes are in the interface's own units; multiplying by the scale puts them in the
    // same pixels as a `Picture`.
    const iron::UiScreen s = iron::ui_screen(screen.width(), screen.height());
    const iron::UiBox b = iron::ui_box(object(path), s);
    return {b.x * s.scale, b.y * s.scale, b.w * s.scale, b.h * s.scale};
  }
  /// The frame with and without the object: what the object itself puts on screen.
  Difference drawn_by(const std::string& path) {
    // No frame runs between the two drawings, so nothing animated moves and the object is the only
    // thing that changes. It is switched back on afterwards for the checks that follow.
    iron::SceneObject& o = object(path);
    EXPECT_TRUE(o.active_in_hierarchy()) << path << " is shown";
    const Picture with = screen.draw(runtime->scene());
    o.set_active(false);
    const Picture without = screen.draw(runtime->scene());
    o.set_active(true);
    return difference(with, without, pixels_of(path));
  }

  Offscreen screen{1280, 720};
  std::unique_ptr<iron::Runtime> runtime;
};

// One state of a menu: `store` and `presses` lead to it through `start`, then `shown` is switched
// on, and the last two lists are what gets checked there.
struct MenuCase {
  const char* scene;
  double seconds;  // past the start-up covers
  std::vector<std::pair<const char*, int>> store;
  std::vector<std::string> presses;
  std::vector<std::string> shown;     // panels only the promotion feed brings up, shown by hand
  std::vector<std::string> controls;  // filled rects: most of the rect changes
  std::vector<std::string> texts;     // words over the backdrop: only their ink changes
};

// Every entry starts its scene afresh, so none depends on the one before. Presses run in order:
// the exit question is reached by first pressing the rate button and then its "no".
const MenuCase kMenus[] = {
    {"MainMenu", 2.5, {}, {}, {},
     {"Canvas/play", "Canvas/moreapps", "Canvas/rate_exit", "Canvas/Score", "Canvas/VolumeHandler"},
     {}},
    // The promotion panel's close mark comes with the promoted game it closes.
    {"MainMenu", 2.5, {}, {}, {"Canvas/CP_Pannel/CPShort"},
     {"Canvas/CP_Pannel/CPShort/CrossPromotionClick", "Canvas/CP_Pannel/CPShort/hide_CP_Pannel"},
     {}},
    {"MainMenu", 2.5, {}, {"Canvas/rate_exit"}, {},
     {"Canvas/rate_exit_canvas/rate_yes", "Canvas/rate_exit_canvas/rate_no_exit"},
     {"Canvas/rate_exit_canvas/RateQuestion"}},
    {"MainMenu", 2.5, {}, {"Canvas/rate_exit", "Canvas/rate_exit_canvas/rate_no_exit"}, {},
     {"Canvas/exit_canvas/exit_yes", "Canvas/exit_canvas/exit_no"},
     {"Canvas/exit_canvas/ExitQuestion"}},
    {"InappScene", 0.5, {}, {}, {},
     {"Canvas/Play", "Canvas/NextItem", "Canvas/PreviousItem", "Canvas/TotalCoins", "Canvas/price", "Canvas/back",
      "Canvas/Reset"},
     {}},
    {"InappScene", 0.5, {}, {"Canvas/NextItem"}, {}, {"Canvas/Buy", "Canvas/Lockk", "Canvas/price"}, {}},
    {"InappScene", 0.5, {}, {"Canvas/Reset"}, {},
     {"Canvas/ConfirmReset/Reset_yes", "Canvas/ConfirmReset/Reset_no"},
     {"Canvas/ConfirmReset/ConfirmResetQuestion"}},
    {"InappScene", 0.5, {}, {"Canvas/NextItem", "Canvas/Buy"}, {},
     {"Canvas/Buy_canvas/WatchVideo", "Canvas/Buy_canvas/HideBuy"},
     {"Canvas/Buy_canvas/NotEnough"}},
    // The promotion covers the whole screen, menu buttons included.
    {"InappScene", 0.5, {}, {}, {"Interstitial/Panel", "Interstitial/Panel/Cross"},
     {"Interstitial/Panel/InstallNow", "Interstitial/Panel/Cross"},
     {}},
    {"LevelManager", 3.5, {}, {}, {},
     {"Canvas/Icons/LevelIcon1", "Canvas/Icons/LevelIcon2/Lock", "Canvas/Icons/LevelIcon20/Lock", "Canvas/Back",
      "Canvas/Reset"},
     {"Canvas/Icons/LevelIcon1/Number"}},
    {"LevelManager", 3.5, {}, {"Canvas/Reset"}, {},
     {"Canvas/ConfirmReset/Reset_yes", "Canvas/ConfirmReset/Reset_no"},
     {"Canvas/ConfirmReset/ConfirmResetQuestion"}},
    {"LevelManager", 3.5, {}, {"Canvas/Shortcuts/ResetLevel"}, {},
     {"Canvas/ConfirmResetLevel/ResetLevel_yes", "Canvas/ConfirmResetLevel/ResetLevel_no"},
     {"Canvas/ConfirmResetLevel/ConfirmResetLevelQuestion"}},
    {"LevelManager", 3.5, {}, {"Canvas/Shortcuts/NextLevelOpen"}, {},
     {"Canvas/ConfirmNextLevelOpen/NextLevelOpen_yes", "Canvas/ConfirmNextLevelOpen/NextLevelOpen_no"},
     {"Canvas/ConfirmNextLevelOpen/ConfirmNextLevelOpenQuestion"}},
    {"Loading", 0.5, {}, {}, {}, {"Canvas/instruction/ok"}, {"Canvas/instruction/Notice"}},
    {"Loading", 0.5, {{"show", 1}}, {}, {}, {}, {"Canvas/LoadingText"}},
};

TEST_F(Menus, EachScreenShowsItsControlsWhereTheLayoutPutsThem) {
  ASSERT_TRUE(screen.ready());
  for (const MenuCase& c : kMenus) {
    SCOPED_TRACE(c.scene + (c.presses.empty() ? std::string() : " after " + c.presses.back()));
    start(c.scene, c.seconds, c.store, c.presses);
    // Without this, a start that failed half-way would have its controls checked in the wrong
    // state; it ends the whole test, later cases included.
    if (HasFatalFailure()) return;
    // Done after the last frame of `start`; no frame follows, so the scene's own updates can't
    // hide the panels again before they are drawn.
    for (const std::string& path : c.shown) object(path).set_active(true);
    // The share is the part of the rect that must change. For a 200×100 rect a control needs more
    // than 10000 pixels, words only more than 200.
    for (const auto& [paths, share] : {std::pair{&c.controls, 0.5f}, std::pair{&c.texts, 0.01f}})
      for (const std::string& path : *paths) {
        const iron::UiBox box = pixels_of(path);
        const Difference d = drawn_by(path);
        EXPECT_GT(d.inside, box.w * box.h * share) << path << " is drawn in its rect";
        EXPECT_EQ(d.outside, 0) << path << " draws nothing outside its rect";
        // A finger on a control's middle reaches it, not something laid over it.
        iron::SceneObject& o = object(path);
        // The pointer lookup works in layout units, so the pixel middle is divided by the scale
        // again: at a scale of 0.5, pixel 100 is unit 200.
        const iron::UiScreen s = iron::ui_screen(screen.width(), screen.height());
        const float x = (box.x + box.w / 2) / s.scale, y = (box.y + box.h / 2) / s.scale;
        // Objects that take no pointer, such as plain labels, are only checked for their drawing.
        if (iron::takes_pointer(o)) {
          EXPECT_EQ(iron::ui_pointer_target(runtime->scene(), s, x, y), &o) << path << " takes the finger";
        }
      }
  }
}

TEST_F(Menus, EachSceneHasABackdropBehindItsUi) {
  ASSERT_TRUE(screen.ready());
  for (const char* scene : {"MainMenu", "InappScene", "LevelManager", "Loading"}) {
    SCOPED_TRACE(scene);
    // 3.5 seconds is the longest wait in the table above, so it suits all four scenes.
    start(scene, 3.5);
    EXPECT_GT(colour_count(screen.draw(runtime->scene())), 40u) << "the whole screen";
    // With the interface gone its colours no longer count, hence the lower bar for the second
    // picture.
    object("Canvas").set_active(false);
    EXPECT_GT(colour_count(screen.draw(runtime->scene())), 12u) << "the 3D backdrop alone is more than sky";
  }
}

TEST_F(Menus, TheShopShowsOneHeroAtATimeOnItsStage) {
  ASSERT_TRUE(screen.ready());
  start("InappScene", 0.5);
  const Picture first = screen.draw(runtime->scene());
  object("Stage/1").set_active(false);
  // A box as large as the window makes every changed pixel count as inside.
  const iron::UiBox everywhere{0, 0, float(screen.width()), float(screen.height())};
  EXPECT_GT(difference(first, screen.draw(runtime->scene()), everywhere).inside, 5000) << "hero 1 is drawn";
  // Back on before the press, so that finding it off afterwards can only be the work of the
  // button.
  object("Stage/1").set_active(true);

  ASSERT_TRUE(object("Canvas/NextItem").get<iron::Button>()->press());
  frames(0.1);
  EXPECT_FALSE(object("Stage/1").active_self());
  EXPECT_GT(difference(first, screen.draw(runtime->scene()), everywhere).inside, 5000) << "hero 2 looks different";
}

TEST_F(Menus, LevelSelectLaysOutTwentyIconsInAGridAndDarkensTheLockedOnes) {
  ASSERT_TRUE(screen.ready());
  start("LevelManager", 3.5);
  std::vector<iron::UiBox> icons;
  // Icon names count from 1 and the vector from 0, which is why the messages below add one.
  for (int i = 1; i <= 20; ++i) icons.push_back(pixels_of("Canvas/Icons/LevelIcon" + std::to_string(i)));
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const iron::UiBox& a = icons[i];
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= screen.width() && a.y + a.h <= screen.height()) << i + 1;
    // Starting after `i` compares each pair once and never an icon with itself: 190 pairs for
    // twenty icons.
    for (std::size_t j = i + 1; j < icons.size(); ++j) {
      const iron::UiBox& b = icons[j];
      // Two rects are apart if one ends before the other begins on either axis. Touching edges
      // pass: an icon from 0 to 100 and its neighbour starting at 100 don't overlap.
      EXPECT_TRUE(a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y)
          << "icons " << i + 1 << " and " << j + 1 << " overlap";
    }
  }
  // Mission 1 is open on a fresh store, mission 2 locked: their centres look unlike.
  ASSERT_FALSE(object("Canvas/Icons/LevelIcon1/Lock").active_self());
  // Both lock states are settled first, so the brightness check compares an open icon with a
  // locked one.
  ASSERT_TRUE(object("Canvas/Icons/LevelIcon2/Lock").active_self());
  const Picture p = screen.draw(runtime->scene());
  // Samples six pixels in from the left edge at mid-height, away from the icon's middle: a box at
  // (100, 200), 80 by 60, is read at (106, 230).
  auto left_edge = [&](const iron::UiBox& b) { return p.at(int(b.x + 6), int(b.y + b.h / 2)); };
  EXPECT_GT(left_edge(icons[0]).brightness(), left_edge(icons[1]).brightness() + 90);
}

}  // namespace
