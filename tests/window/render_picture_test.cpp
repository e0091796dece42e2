// Images that carry a picture made at run time show its pixels, cut by their fill.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "offscreen.h"
#include "platform/animation/animator.h"
#include "platform/image/picture.h"
#include "platform/ui/widgets.h"

using namespace testing_support;

namespace {

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

/// Two images over a known sky: "Poster" in the middle 800×400 reference pixels, "Spare" hidden
/// in the top left corner; both grey when they show no picture.
const char* kScene = R"({"objects": [
  {"name": "Env", "components": [{"type": "Environment", "sky": [0.2, 0.4, 0.8]}]},
  {"name": "Poster", "components": [
    {"type": "UiRect", "anchor": "centre", "width": 800, "height": 400, "colour": [0.5, 0.5, 0.5]},
    {"type": "Image"}]},
  {"name": "Spare", "components": [
    {"type": "UiRect", "anchor": "top_left", "width": 100, "height": 100, "colour": [0.5, 0.5, 0.5]},
    {"type": "Image"}]}]})";

/// Red, green on the top row; blue, white below.
std::shared_ptr<iron::Texture> quadrants() {
  auto t = std::make_shared<iron::Texture>();
  t->width = 2;
  t->height = 2;
  t->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  return t;
}

class RenderPicture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(screen_.ready()); }
  /// The colours at the centres of the poster's four quarters: top left, top right, bottom left,
  /// bottom right.
  std::array<Rgb, 4> quarters(const Picture& p) const {
    const float s = iron::ui_screen(screen_.width(), screen_.height()).scale;
    const int x0 = int(screen_.width() / 2 - 400 * s), y0 = int(screen_.height() / 2 - 200 * s);
    const int qw = int(200 * s), qh = int(100 * s);
    return {p.at(x0 + qw, y0 + qh), p.at(x0 + 3 * qw, y0 + qh), p.at(x0 + qw, y0 + 3 * qh),
            p.at(x0 + 3 * qw, y0 + 3 * qh)};
  }
  Offscreen screen_{640, 360};
  TestGame game_{{{"S", kScene}}};
};

TEST_F(RenderPicture, ThePosterShowsItsPixelsCutByTheFill) {
  auto& image = game_.get<iron::Image>("Poster");
  image.sprite = iron::whole_picture(quadrants(), 0.5f, 0.5f);
  // Fill cuts the picture from the left, as the colour-only image does, rather than squeezing it.
  struct Case {
    float fill;
    std::array<Rgb, 4> seen;
  } cases[] = {{1.0f, {kRed, kGreen, kBlue, kWhite}}, {0.5f, {kRed, kSky, kBlue, kSky}}, {0.0f, {kSky, kSky, kSky, kSky}}};
  for (const auto& c : cases) {
    image.set_fill(c.fill);
    const auto seen = quarters(screen_.draw(game_.scene()));
    for (int i = 0; i < 4; ++i)
      EXPECT_LT(seen[i].distance(c.seen[i]), 30)
          << "fill " << c.fill << " quarter " << i << ": " << seen[i].r << "," << seen[i].g << "," << seen[i].b;
  }
}

TEST_F(RenderPicture, APictureWithoutMatchingPixelsLeavesTheRectColour) {
  auto broken = quadrants();
  broken->rgba.resize(8);  // half of what 2×2 needs
  game_.get<iron::Image>("Poster").sprite = iron::whole_picture(broken, 0.5f, 0.5f);
  const Rgb grey{128, 128, 128};
  for (const Rgb& seen : quarters(screen_.draw(game_.scene()))) EXPECT_LT(seen.distance(grey), 30);
  EXPECT_EQ(screen_.renderer().picture_textures(), 0u);
}

TEST_F(RenderPicture, OneUploadPerTextureFreedWhenNoPictureHoldsIt) {
  auto texture = quadrants();
  auto& poster = game_.get<iron::Image>("Poster");
  auto& spare = game_.get<iron::Image>("Spare");
  poster.sprite = iron::whole_picture(texture, 0.5f, 0.5f);
  spare.sprite = iron::whole_picture(texture, 0.0f, 0.0f);
  screen_.draw(game_.scene());
  screen_.draw(game_.scene());
  EXPECT_EQ(screen_.renderer().picture_textures(), 1u) << "two pictures of one texture, drawn twice";

  // The old texture gone and another one in its place: the other shows its own pixels.
  texture.reset();
  poster.sprite = nullptr;
  auto green = std::make_shared<iron::Texture>(iron::Texture{1, 1, {0, 255, 0, 255}});
  spare.sprite = iron::whole_picture(green, 0.5f, 0.5f);
  const Picture p = screen_.draw(game_.scene());
  EXPECT_EQ(screen_.renderer().picture_textures(), 1u);
  EXPECT_LT(p.at(10, 10).distance(kGreen), 30);

  spare.sprite = nullptr;
  green.reset();
  screen_.draw(game_.scene());
  EXPECT_EQ(screen_.renderer().picture_textures(), 0u);
}


// A button and a stick show their picture in place of their flat face; a button whose image is
// off shows nothing at all, not even its label; a pulsing control's edge changes as it pulses.
const char* kControls = R"({"objects": [
  {"name": "Env", "components": [{"type": "Environment", "sky": [0.2, 0.4, 0.8]}]},
  {"name": "Promo", "components": [
    {"type": "UiRect", "anchor": "top_left", "x": 100, "y": 100, "width": 400, "height": 200,
     "colour": [0.5, 0.5, 0.5], "label": "Play"}, {"type": "Image"}, {"type": "Button"}]},
  {"name": "Stick", "components": [
    {"type": "UiRect", "anchor": "top_left", "x": 700, "y": 100, "width": 400, "height": 400,
     "colour": [0.5, 0.5, 0.5]}, {"type": "Image"}, {"type": "Joystick"}]},
  {"name": "Next", "components": [
    {"type": "UiRect", "anchor": "top_left", "x": 100, "y": 400, "width": 300, "height": 200,
     "colour": [0.5, 0.5, 0.5]}, {"type": "Image"}, {"type": "Button"},
    {"type": "Animator", "states": ["Pulse"]}]}]})";

TEST(RenderControls, ButtonsAndSticksShowTheirPictureAndNothingWhenTheirImageIsOff) {
  Offscreen screen(640, 360);
  ASSERT_TRUE(screen.ready());
  TestGame game({{"S", kControls}});
  const auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto t = std::make_shared<iron::Texture>();
    t->width = t->height = 1;
    t->rgba = {r, g, b, 255};
    return iron::whole_picture(t, 0.5f, 0.5f);
  };
  game.get<iron::Image>("Promo").sprite = solid(255, 0, 0);
  game.get<iron::Image>("Stick").sprite = solid(0, 255, 0);
  const Picture p = screen.draw(game.scene());
  // Reference pixels are halved on the 640×360 window; these points are clear of the label, the
  // button's edges and the thumb.
  EXPECT_LT(p.at(60, 100).distance(kRed), 40) << "the promotion's picture, not a grey face";
  EXPECT_LT(p.at(360, 60).distance(kGreen), 40) << "the stick's picture";

  game.get<iron::Image>("Promo").set_enabled(false);
  const Picture off = screen.draw(game.scene());
  EXPECT_EQ(off.count_unlike(kSky, 50, 50, 250, 150), 0) << "no face, no label";
}

TEST(RenderControls, APulsingControlVisiblyChangesAsItPulses) {
  Offscreen screen(640, 360);
  ASSERT_TRUE(screen.ready());
  TestGame game({{"S", kControls}});
  std::vector<Picture> frames;
  for (int i = 0; i < 4; ++i) {
    frames.push_back(screen.draw(game.scene()));
    game.frames(12);  // a fifth of a second
  }
  int changed = 0;
  for (std::size_t i = 1; i < frames.size(); ++i)
    for (int y = 200; y < 300; ++y)
      for (int x = 50; x < 200; ++x) changed += frames[i].at(x, y).distance(frames[0].at(x, y)) > 20;
  EXPECT_GT(changed, 200) << "the next mission's icon glows in and out";

  game.get<iron::Animator>("Next").set_enabled(false);
  const Picture still = screen.draw(game.scene());
  game.frames(12);
  const Picture later = screen.draw(game.scene());
  int moved = 0;
  for (int y = 200; y < 300; ++y)
    for (int x = 50; x < 200; ++x) moved += later.at(x, y).distance(still.at(x, y)) > 20;
  EXPECT_EQ(moved, 0) << "switched off, it holds still";
}

}  // namespace
