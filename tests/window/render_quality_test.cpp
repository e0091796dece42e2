// What the graphics settings change in the picture, and what they must leave alone.
#include <gtest/gtest.h>

#include <cmath>

#include "offscreen.h"
#include "platform/render/shape.h"

using namespace testing_support;

namespace {

/// A red box before a camera, the sun over a ground that takes its shadow, and a white word on the
/// UI near the top left.
std::string box_and_word(const std::string& environment = R"("fogEnd": 0)") {
  return R"({"objects": [
    {"name": "Env", "components": [{"type": "Environment", "sky": [0.2, 0.4, 0.8], "sunDirection": [0.4, -1, 0.3], )" +
         environment + R"(}]},
    {"name": "Eye", "position": [0, 4, -9], "rotation": [22, 0, 0], "components": [{"type": "Camera"}]},
    {"name": "Ground", "components": [{"type": "Shape", "shape": "plane", "size": [40, 1, 40], "colour": [0.7, 0.7, 0.7]}]},
    {"name": "Box", "position": [0, 1.5, 0], "components": [{"type": "Shape", "size": [3, 3, 3], "colour": [0.9, 0.1, 0.1]}]},
    {"name": "Word", "components": [{"type": "UiRect", "anchor": "top_left", "x": 20, "y": 20, "width": 300,
      "height": 80, "colour": [0.1, 0.1, 0.1], "fontSize": 48, "label": "Sharp"}]}]})";
}

iron::GraphicsQuality at_scale(float scale) {
  iron::GraphicsQuality q;
  q.render_scale = scale;
  return q;
}

TEST(RenderQuality, AScaledViewStillFillsTheWindowAndTheUiStaysPixelForPixelTheSame) {
  Offscreen screen(640, 360);
  ASSERT_TRUE(screen.ready());
  TestGame game({{"S", box_and_word()}});
  const Picture full = screen.draw(game.scene());
  // The word's panel: 20 … 320 by 20 … 100 reference pixels, half that in this window.
  const int x0 = 10, y0 = 10, x1 = 160, y1 = 50;
  for (float scale : {0.5f, 0.75f}) {
    SCOPED_TRACE(scale);
    screen.renderer().set_quality(at_scale(scale));
    const Picture scaled = screen.draw(game.scene());
    int ui_differs = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ui_differs += scaled.at(x, y).distance(full.at(x, y)) > 0;
    EXPECT_EQ(ui_differs, 0) << "the UI is drawn at the window's own size";
    // The view: the box in the middle, the sky in the top right corner, every pixel drawn.
    const Rgb centre = scaled.at(320, 200);
    EXPECT_GT(centre.r, 2 * centre.g) << "the box at the window's centre";
    EXPECT_LT(scaled.at(630, 5).distance(kSky), 6);
    EXPECT_LT(scaled.at(5, 355).distance(full.at(5, 355)), 12) << "the stretched view reaches the window's corner";
    // Nearly the same picture elsewhere: only the edges soften, where the view was drawn coarser.
    long total = 0;
    int softened = 0;
    for (int y = 0; y < full.height; ++y)
      for (int x = 0; x < full.width; ++x) {
        const int d = scaled.at(x, y).distance(full.at(x, y));
        total += d;
        softened += d > 30;
      }
    EXPECT_LT(double(total) / (full.width * full.height), 6.0);
    EXPECT_GT(softened, 100) << "the view was drawn at the lower scale";
  }
  screen.renderer().set_quality(at_scale(0.2f));
  EXPECT_EQ(screen.renderer().quality().render_scale, 0.5f) << "below the lowest scale it holds the lowest";
}

TEST(RenderQuality, ShadowsOffAndMovingOnlyLeaveOutTheShadowsTheyShould) {
  Offscreen screen(640, 360);
  ASSERT_TRUE(screen.ready());
  TestGame game({{"S", box_and_word()}});
  TestGame still({{"S", box_and_word()}});
  still.scene().find("Box")->get<iron::Shape>()->is_static = true;
  TestGame unlit({{"S", box_and_word(R"("fogEnd": 0, "shadows": false)")}});
  const Picture none = screen.draw(unlit.scene());
  const auto shaded_pixels = [&](const Picture& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) n += p.at(x, y).brightness() < none.at(x, y).brightness() - 60;
    return n;
  };
  struct Case {
    iron::ShadowTier tier;
    bool box_is_static;
    bool shadow;
  } cases[] = {
      {iron::ShadowTier::kAll, false, true},    {iron::ShadowTier::kAll, true, true},
      {iron::ShadowTier::kMoving, false, true}, {iron::ShadowTier::kMoving, true, false},
      {iron::ShadowTier::kOff, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(iron::shadow_tier_name(c.tier)) + (c.box_is_static ? ", a static box" : ", a moving box"));
    iron::GraphicsQuality q;
    q.shadows = c.tier;
    screen.renderer().set_quality(q);
    const int shaded = shaded_pixels(screen.draw((c.box_is_static ? still : game).scene()));
    if (c.shadow)
      EXPECT_GT(shaded, 1000);
    else
      EXPECT_EQ(shaded, 0);
  }
}

TEST(RenderQuality, FogOffDrawsFarShapesInTheirOwnColourUpToTheFogsEnd) {
  Offscreen screen(640, 360);
  ASSERT_TRUE(screen.ready());
  // The box 60 m off, well into fog that starts at 10 m and ends at 95 m.
  TestGame game({{"S", R"({"objects": [
    {"name": "Env", "components": [{"type": "Environment", "sky": [0.2, 0.4, 0.8], "fogStart": 10, "fogEnd": 95}]},
    {"name": "Eye", "components": [{"type": "Camera"}]},
    {"name": "Far", "position": [0, 0, 60], "components": [{"type": "Shape", "size": [12, 12, 12], "colour": [0.9, 0.1, 0.1]}]},
    {"name": "Beyond", "position": [0, 30, 120], "components": [{"type": "Shape", "size": [20, 20, 20], "colour": [0.9, 0.1, 0.1]}]}]})"}});
  const Rgb hazy = screen.draw(game.scene()).at(320, 180);
  iron::GraphicsQuality q;
  q.fog = false;
  screen.renderer().set_quality(q);
  const Picture clear = screen.draw(game.scene());
  EXPECT_GT(clear.at(320, 180).r - clear.at(320, 180).b, hazy.r - hazy.b + 60) << "the box in its own red";
  EXPECT_LT(clear.at(320, 95).distance(kSky), 6) << "what lies past the fog's end is still left out";
}

}  // namespace
