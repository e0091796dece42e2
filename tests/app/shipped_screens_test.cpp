// Every shipped scene, screen by screen: each element a player may be shown has a place on the
// screen, and none of the game's own words or controls sits in the banner's strip.
#include <gtest/gtest.h>

#include <functional>

#include "kits/ads/ad_networks.h"
#include "platform/scene.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"
#include "platform/ui/sight.h"
#include "platform/ui/widgets.h"
#include "support/shipped_scene.h"

namespace {

// The tests that walk this list cover just these scenes; a new scene has to be added here by hand
// to be checked.
const char* const kScenes[] = {"MainMenu", "InappScene", "LevelManager", "Loading", "MainScene"};

// Depth first, and the object itself counts. Called on a root, it tells whether the tree is laid
// out on the screen at all.
bool has_rect_below(const iron::SceneObject& o) {
  if (o.get<iron::UiRect>()) return true;
  for (auto* c : o.children())
    if (has_rect_below(*c)) return true;
  return false;
}

// Parents come first, so Timer under timer under Canvas reads "Canvas/timer/Timer", enough to find
// the element from a failure message.
std::string path_of(const iron::SceneObject& o) { return (o.parent() ? path_of(*o.parent()) + "/" : "") + o.name(); }

// An object without a parent is its own root. The reference points into the scene and is good only
// while the runtime that holds it lives.
const iron::SceneObject& root_of(const iron::SceneObject& o) { return o.parent() ? root_of(*o.parent()) : o; }

TEST(ShippedScreens, EveryTextImageAndButtonOfAUiTreeHasARectangle) {
  for (const char* name : kScenes) {
    SCOPED_TRACE(name);
    auto runtime = testing_support::start_shipped_scene(1, name);
    for (auto& o : runtime->scene().objects()) {
      const bool shows_something = o->get<iron::Text>() || o->get<iron::Image>() || o->get<iron::Button>();
      // A tree with no rectangle anywhere is not a UI tree and is passed over. In a tree that has
      // one, a text, image or button without its own is reported, and the loop goes on so that one
      // run lists them all.
      if (shows_something && !o->get<iron::UiRect>() && has_rect_below(root_of(*o)))
        ADD_FAILURE() << path_of(*o) << " has no rectangle, so it is never drawn";
    }
  }
}

TEST(ShippedScreens, EveryWordAndControlIsOnScreenAtEveryAspectFromFourByThreeToTwentyOneByNine) {
  // The shapes are 4:3, 16:9 at two sizes, 64:27 (sold as 21:9) and 20:9.
  const struct {
    int width, height;
  } sizes[] = {{1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1080}, {2400, 1080}};
  for (const char* name : kScenes) {
    // One start serves all sizes, because ui_box and ui_clip take the screen as an argument and
    // the scene need not be resized.
    auto runtime = testing_support::start_shipped_scene(1, name);
    for (const auto& size : sizes) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height));
      const iron::UiScreen screen = iron::ui_screen(size.width, size.height);
      // Every screen of the scene is judged as if shown.
      for (auto& o : runtime->scene().objects()) {
        const iron::UiRect* r = o->get<iron::UiRect>();
        if (!r) continue;
        const auto* text = o->get<iron::Text>();
        // Words can come from a Text or from the rectangle's own label, so both are looked at; an
        // empty Text counts as no words.
        const bool words = (text && !text->text.empty()) || !r->label.empty();
        const bool control = o->get<iron::Button>() || o->get<iron::Slider>() || o->get<iron::Joystick>() ||
                             o->get<iron::HoldButton>();
        if (!words && !control) continue;
        // A scroll view's content runs past its viewport by design; the viewport shows a part.
        const iron::UiBox clip = iron::ui_clip(*o, screen);
        // A clip smaller than the screen in either direction marks an element inside a scroll
        // view, which is left out of the check.
        if (clip.w < screen.area.w || clip.h < screen.area.h) continue;
        const iron::UiBox b = iron::ui_box(*o, screen);
        constexpr float kSlack = 0.5f;  // reference pixels of rounding
        // All four edges must lie inside, give or take the slack. On an area 1280 wide, a box
        // ending at 1280.4 passes and one ending at 1281 fails.
        EXPECT_TRUE(b.x >= -kSlack && b.y >= -kSlack && b.x + b.w <= screen.area.w + kSlack &&
                    b.y + b.h <= screen.area.h + kSlack)
            << path_of(*o) << " at " << b.x << "," << b.y << " " << b.w << "x" << b.h << " on a screen of "
            << screen.area.w << "x" << screen.area.h;
      }
    }
  }
}

TEST(ShippedScreens, NoWordOrControlOfTheGameMeetsTheBannerStrip) {
  // The strip is the banner's own layout; every screen of every scene is judged as if shown.
  for (const char* name : kScenes) {
    SCOPED_TRACE(name);
    auto runtime = testing_support::start_shipped_scene(1, name);
    const iron::UiScreen screen = iron::ui_screen(1280, 720);
    // The banner has to be up before the lookup below, which gives the strip the other boxes are
    // measured against.
    kit::AdNetworks::of(*runtime).put_up_banner("second.banner");
    const iron::SceneObject* banner = runtime->scene().find_any("AdScreen/ad_banner");
    ASSERT_NE(banner, nullptr);
    const iron::UiBox strip = iron::ui_box(*banner, screen);
    for (auto& o : runtime->scene().objects()) {
      const iron::UiRect* r = o->get<iron::UiRect>();
      // The banner's own tree is left out, since its parts lie within the strip and would each be
      // reported.
      if (!r || root_of(*o).name() == "AdScreen") continue;
      const auto* text = o->get<iron::Text>();
      const bool words = (text && !text->text.empty()) || !r->label.empty();
      const bool control = o->get<iron::Button>() || o->get<iron::Slider>() || o->get<iron::Joystick>() ||
                           o->get<iron::HoldButton>();
      // Screen-filling pictures (covers, backdrops) may run under the strip; their words sit mid-screen.
      if (r->anchor == "fill" && !control) continue;
      if (!words && !control) continue;
      const iron::UiBox b = iron::ui_box(*o, screen);
      // Two boxes meet when they overlap in both directions. The comparisons are strict, so
      // touching is allowed: a button whose lower edge is at 600 does not meet a strip that starts
      // at 600.
      const bool meets = b.x < strip.x + strip.w && strip.x < b.x + b.w && b.y < strip.y + strip.h && strip.y < b.y + b.h;
      EXPECT_FALSE(meets) << path_of(*o) << " at " << b.x << "," << b.y << " " << b.w << "x" << b.h;
    }
  }
}

// The name passed to put_up_banner is an internal one, so it must not turn up in anything the
// player reads; the mark, picture and line of the house ad have to be drawn instead.
TEST(ShippedScreens, TheBannerIsASmallHouseAdNeverAPlacementName) {
  auto runtime = testing_support::start_shipped_scene(1, "MainMenu");
  kit::AdNetworks::of(*runtime).put_up_banner("second.banner");
  const iron::UiScreen screen = iron::ui_screen(1280, 720);
  const iron::Scene& scene = runtime->scene();
  for (const char* part : {"ad_mark", "ad_picture", "ad_line"}) {
    const iron::SceneObject* o = scene.find_any(std::string("AdScreen/ad_banner/") + part);
    ASSERT_NE(o, nullptr) << part;
    // Being in the scene is not enough: ui_sight judges whether the part is really drawn on a
    // screen of this size.
    EXPECT_TRUE(iron::ui_sight(scene, screen, *o).drawn) << part;
  }
  EXPECT_EQ(iron::ui_words(*scene.find_any("AdScreen/ad_banner/ad_mark")), "Ad");
  for (const auto& o : scene.objects()) {
    // Hidden objects are passed over, because only words in an active part of the tree can reach
    // the player.
    if (o->active_in_hierarchy()) {
      EXPECT_EQ(iron::ui_words(*o).find("second.banner"), std::string::npos) << path_of(*o) << " shows the placement";
    }
  }
}

}  // namespace
