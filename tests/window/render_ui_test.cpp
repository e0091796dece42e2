/*
 * Draws small UI scenes into an offscreen window and checks the resulting pixels against colours
 * and places worked out by hand. Each test wraps its UI objects with `ui_scene`, loads them into a
 * `TestGame`, makes sure the `Offscreen` is ready, then draws and samples the `Picture`. State
 * changes such as a new fill, a held pointer or a disabled component show only in a picture drawn
 * after them, so the order is change, draw, compare. Layout numbers are in reference pixels and
 * are multiplied by the scale from `ui_screen` before they index a picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "offscreen.h"
#include "platform/ui/controls.h"
#include "platform/ui/widgets.h"

using namespace testing_support;

namespace {

/// UI `objects` (JSON entries) over nothing but a known sky.
std::string ui_scene(const std::string& objects) {
  // The sky here has to agree with `kSky`, because the tests find drawn UI by counting pixels
  // unlike it. `objects` follows a comma in the JSON array, so it must hold at least one entry,
  // and several entries need their own commas between them.
  return R"({"objects": [{"name": "Env", "components": [{"type": "Environment", "sky": [0.2, 0.4, 0.8]}]}, )" +
         objects + "]}";
}

TEST(RenderUi, WordsAppearWhereTheLayoutPutsThemAtEveryWindowSize) {
  // The string stops before the rect's closing brace; each scene below adds it along with the
  // component that follows.
  const char* rect = R"({"type": "UiRect", "anchor": "top_right", "x": -40, "y": 40, "width": 400, "height": 80,
                        "opacity": 0, "textColour": [1, 1, 1], "fontSize": 40, "label": "Pause")";
  // A Text of the object, or the rect's own label when it has none.
  const std::string scenes[] = {
      ui_scene(R"({"name": "Score", "components": [)" + std::string(rect) + R"(}, {"type": "Text", "text": "Score 1200"}]})"),
      ui_scene(R"({"name": "Pause", "components": [)" + std::string(rect) + R"(}, {"type": "Button"}]})"),
  };
  struct Case {
    int width, height;
  } sizes[] = {{640, 360}, {1280, 720}, {960, 360}};
  for (const auto& text : scenes) {
    // One game serves all three window sizes, so the same scene has to be laid out afresh for each
    // window it is drawn in.
    TestGame game({{"S", text}});
    for (const auto& size : sizes) {
      Offscreen screen(size.width, size.height);
      ASSERT_TRUE(screen.ready());
      const Picture p = screen.draw(game.scene());
      const float s = iron::ui_screen(size.width, size.height).scale;
      // The rect's pixels: its right edge 40 reference pixels in from the window's right edge.
      const int x1 = int(size.width - 40 * s), x0 = int(x1 - 400 * s), y0 = int(40 * s), y1 = int(120 * s);
      // For the 640×360 window, where the scale is 0.5, the rect is x 420 … 620 and y 20 … 60. Its
      // 8000 pixels must hold more than 50 and fewer than 4000 pixels of ink. Both limits grow
      // with the square of the scale, as an area does.
      const int ink = p.count_unlike(kSky, x0, y0, x1, y1);
      EXPECT_GT(ink, int(200 * s * s)) << size.width << "x" << size.height;
      EXPECT_EQ(p.count_unlike(kSky, 0, 0, p.width, p.height), ink) << "no ink outside the words' rect";
      // A transparent rect lets the sky show between the letters.
      EXPECT_LT(ink, (x1 - x0) * (y1 - y0) / 2);
    }
  }
}

TEST(RenderUi, WhatIsDrawnLaterCoversWhatIsDrawnEarlierWhateverItIsFilledWith) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  // White words and an opaque red panel in the same place, in either order.
  const std::string words = R"({"name": "Words", "components": [{"type": "UiRect", "anchor": "centre",
    "width": 400, "height": 120, "opacity": 0, "textColour": [1, 1, 1], "fontSize": 60, "label": "HELLO"}]})";
  const std::string panel = R"({"name": "Panel", "components": [{"type": "UiRect", "anchor": "centre",
    "width": 400, "height": 120, "colour": [0.9, 0.1, 0.1]}]})";
  // A panel of the same fill drawn before the words, away from them.
  const std::string corner = R"({"name": "Corner", "components": [{"type": "UiRect", "anchor": "top_left",
    "width": 100, "height": 60, "colour": [0.2, 0.8, 0.2]}]})";
  // Objects are drawn in the order they are listed, so the later one must win. The third case
  // guards against grouping by fill: if the red panel were drawn together with the earlier corner
  // panel, it would land under the words and they would show through.
  struct Case {
    const char* what;
    std::string objects;
    bool words_show;
  } cases[] = {{"words under the panel", words + ", " + panel, false},
               {"words over the panel", panel + ", " + words, true},
               {"words under the panel, after a panel elsewhere", corner + ", " + words + ", " + panel, false}};
  // The panel's colour in bytes: 0.9 × 255 = 229.5 rounds to 230, and 0.1 × 255 = 25.5 rounds to
  // 26.
  const Rgb red{230, 26, 26};
  for (const auto& c : cases) {
    TestGame game({{"S", ui_scene(c.objects)}});
    const Picture p = screen.draw(game.scene());
    const int cx = p.width / 2, cy = p.height / 2;
    // The probe is 160 by 40 window pixels, not reference pixels. At a scale of 0.5 the panel
    // covers 200 by 60, so the probe still lies inside it and any pixel that is not red comes from
    // the letters.
    const int unlike = p.count_unlike(red, cx - 80, cy - 20, cx + 80, cy + 20);
    if (c.words_show)
      EXPECT_GT(unlike, 100) << c.what;
    else
      EXPECT_EQ(unlike, 0) << c.what;
  }
}

/// `top` blended with `alpha` over `under`, as the window shows it.
Rgb blended(glm::vec3 top, float alpha, Rgb under) {
  // `t` runs from 0 to 1 while `u` is already a byte, so only `t` is multiplied by 255. Orange's
  // red of 0.9 at alpha 0.5 over 26 gives 114.75 + 13 = 127.75, rounded to 128.
  auto mix = [&](float t, int u) { return int(std::lround(t * 255 * alpha + u * (1 - alpha))); };
  return {mix(top.x, under.r), mix(top.y, under.g), mix(top.z, under.b)};
}

TEST(RenderUi, TranslucentControlsShowWhatIsUnderThemThroughEachOfTheirParts) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  // An opaque backdrop under every control.
  const std::string backdrop = R"({"name": "Back", "components": [{"type": "UiRect", "anchor": "fill",
    "colour": [0.1, 0.3, 0.9]}]}, )";
  const Rgb back{26, 77, 230};
  const glm::vec3 orange{0.9f, 0.5f, 0.1f}, dark{0.1f, 0.1f, 0.1f}, thumb{0.9f, 0.9f, 0.95f};
  // These are the first layer over the backdrop: the face comes to 128, 102, 128 and the base to
  // 26, 51, 128. The button's edges and the stick's thumb are a second layer, so their expected
  // colours blend over `face` or `base` and not over `back`.
  const Rgb face = blended(orange, 0.5f, back), base = blended(dark, 0.5f, back);
  struct Probe {
    const char* where;
    int x, y;  // reference pixels
    Rgb expected;
  };
  // The centred button spans y 300 … 420, so 305 and 415 fall just inside its edges. The stick's
  // base spans x 440 … 840 and y 160 … 560, with a thumb 160 wide in the middle, so the two base
  // probes miss the thumb. The glare case expects each channel and the opacity to be held to 0 …
  // 1: 3 becomes 255, 0.5 becomes 128, -1 becomes 0, and no backdrop shows through.
  struct Case {
    const char* control;
    std::vector<Probe> probes;
  } cases[] = {
      {R"({"name": "Go", "components": [{"type": "UiRect", "anchor": "centre", "width": 300, "height": 120,
          "colour": [0.9, 0.5, 0.1], "opacity": 0.5}, {"type": "Button"}]})",
       {{"lit top edge", 640, 305, blended({1.0f, 0.85f, 0.29f}, 0.5f, face)},
        {"face", 640, 360, face},
        {"shaded bottom edge", 640, 415, blended(orange * 0.6f, 0.5f, face)}}},
      {R"({"name": "Glare", "components": [{"type": "UiRect", "anchor": "centre", "width": 300, "height": 120,
          "colour": [3, 0.5, -1], "opacity": 1.5}]})",
       {{"a colour beyond white and black, more than opaque", 640, 360, {255, 128, 0}}}},
      {R"({"name": "joy1", "components": [{"type": "UiRect", "anchor": "centre", "width": 400, "height": 400,
          "colour": [0.1, 0.1, 0.1], "opacity": 0.5}, {"type": "Joystick"}]})",
       {{"thumb", 640, 360, blended(thumb, 0.4f, base)},
        {"base above the thumb", 640, 220, base},
        {"base beside the thumb", 480, 360, base}}},
  };
  const float s = iron::ui_screen(screen.width(), screen.height()).scale;
  for (const auto& c : cases) {
    TestGame game({{"S", ui_scene(backdrop + c.control)}});
    const Picture p = screen.draw(game.scene());
    for (const auto& probe : c.probes)
      EXPECT_LE(p.at(int(probe.x * s), int(probe.y * s)).distance(probe.expected), 6) << probe.where;
    // The point 100, 100 is outside all three controls, so a change here would mean a control had
    // painted beyond its rect.
    EXPECT_LE(p.at(int(100 * s), int(100 * s)).distance(back), 3) << "the backdrop around the control";
  }
}

TEST(RenderUi, ADisabledTextHidesItsWordsAndTheLabel) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  TestGame game({{"S", ui_scene(R"({"name": "Score", "components": [
    {"type": "UiRect", "opacity": 0, "label": "fallback"}, {"type": "Text", "text": "1200"}]})")}});
  EXPECT_GT(screen.draw(game.scene()).count_unlike(kSky, 0, 0, screen.width(), screen.height()), 0);
  // The label is used when an object has no `Text`, not when its `Text` is switched off; falling
  // back to it here would leave ink. The draw before this one proves that the words were there to
  // hide.
  game.get<iron::Text>("Score").set_enabled(false);
  EXPECT_EQ(screen.draw(game.scene()).count_unlike(kSky, 0, 0, screen.width(), screen.height()), 0);
}

TEST(RenderUi, TheSymbolsOfTheGamesOwnTextsBeyondLatin1AreDrawn) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  // Each symbol is drawn alone, so one that appears cannot make up for another that does not. A
  // raw string would keep the escape as plain characters, so the symbol is spliced in from an
  // ordinary literal.
  for (const char* symbol : {"\u2713", "\u2717", "\u2605"}) {
    TestGame game({{"S", ui_scene(R"({"name": "Key", "components": [
      {"type": "UiRect", "opacity": 0}, {"type": "Text", "text": ")" + std::string(symbol) + R"("}]})")}});
    EXPECT_GT(screen.draw(game.scene()).count_unlike(kSky, 0, 0, screen.width(), screen.height()), 0) << symbol;
  }
}

TEST(RenderUi, ButtonLooksTellNormalHeldAndNotPressableApart) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  TestGame game({{"S", ui_scene(R"(
    {"name": "Go", "components": [
      {"type": "UiRect", "anchor": "centre", "width": 300, "height": 120, "colour": [0.9, 0.5, 0.1]},
      {"type": "Button"}]})")}});
  iron::UiInput input;
  const int cx = screen.width() / 2, cy = screen.height() / 2;
  const Rgb normal = screen.draw(game.scene(), input).at(cx, cy);
  // The pointer is given in reference pixels, where 640, 360 is the centre, while `cx` and `cy`
  // are the same spot in window pixels.
  input.pointer_down(game.scene(), "mouse", iron::ui_screen(screen.width(), screen.height()), 640, 360);
  const Rgb held = screen.draw(game.scene(), input).at(cx, cy);
  // Letting go before `pressable` is cleared keeps the held look out of the third picture, which
  // must show the blocked look alone.
  input.release_all();
  game.get<iron::Button>("Go").pressable = false;
  const Rgb blocked = screen.draw(game.scene(), input).at(cx, cy);

  EXPECT_GT(normal.distance(held), 60);
  EXPECT_GT(normal.distance(blocked), 60);
  EXPECT_GT(held.distance(blocked), 40);
  EXPECT_LT(held.brightness(), normal.brightness()) << "held looks pushed in, darker";
  // Without this, a button that was not drawn at all until it was held could still pass the
  // comparisons above.
  EXPECT_GT(normal.distance(kSky), 200);
  // Not pressable: the orange is gone; what is left is grey over the sky.
  EXPECT_LT(blocked.r, normal.r - 60);
}

TEST(RenderUi, ImagesShowTheirFillFractionFromTheLeftAndHideWhenDisabled) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  TestGame game({{"S", ui_scene(R"(
    {"name": "Health", "components": [
      {"type": "UiRect", "anchor": "top_left", "x": 0, "y": 0, "width": 1280, "height": 720, "colour": [0.9, 0.1, 0.1]},
      {"type": "Image"}]})")}});
  auto& image = game.get<iron::Image>("Health");
  // The rect covers the whole window, so a fill of 0.5 ends at `w / 2`. The samples at a quarter
  // and three quarters of the width stay well clear of that cut.
  const int y = screen.height() / 2, w = screen.width();
  struct Case {
    float fill;
    bool left_red, right_red;
  } cases[] = {{1.0f, true, true}, {0.5f, true, false}, {0.0f, false, false}};
  for (const auto& c : cases) {
    image.set_fill(c.fill);
    const Picture p = screen.draw(game.scene());
    EXPECT_EQ(p.at(w / 4, y).distance(kSky) > 100, c.left_red) << "fill " << c.fill;
    EXPECT_EQ(p.at(3 * w / 4, y).distance(kSky) > 100, c.right_red) << "fill " << c.fill;
  }
  // The last case left the fill at 0, which already draws nothing. Filling the image again makes
  // the disabled flag the only reason for an empty picture.
  image.set_fill(1.0f);
  image.set_enabled(false);
  const Picture hidden = screen.draw(game.scene());
  EXPECT_EQ(hidden.count_unlike(kSky, 0, 0, hidden.width, hidden.height), 0);
}

TEST(RenderUi, TheSliderKnobSitsAtItsValue) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  TestGame game({{"S", ui_scene(R"(
    {"name": "Vol", "components": [
      {"type": "UiRect", "anchor": "centre", "width": 800, "height": 80, "colour": [0.1, 0.6, 0.2]},
      {"type": "Slider", "min": 0, "max": 10, "value": 0}]})")}});
  auto& slider = game.get<iron::Slider>("Vol");
  // The knob is a light square as tall as the slider; find its centre column along the middle row.
  auto knob_x = [&] {
    // Every call draws again, so the value must be set first. With no light pixel the result is
    // -1, which is far from each expected column and fails the check.
    const Picture p = screen.draw(game.scene());
    int sum = 0, n = 0;
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, p.height / 2).brightness() > 600) sum += x, ++n;
    return n ? sum / n : -1;
  };
  const float s = iron::ui_screen(screen.width(), screen.height()).scale;
  // The slider runs from 240 to 1040, and its knob is 80 wide, so the knob's centre stops 40 short
  // of either end: 280 … 1000. At a scale of 0.5 that is 140 … 500, with value 5 at 320.
  const int left = int((640 - 400 + 40) * s), right = int((640 + 400 - 40) * s);
  struct Case {
    float value;
    int expected_x;
  } cases[] = {{0, left}, {10, right}, {5, (left + right) / 2}};
  for (const auto& c : cases) {
    slider.set_value(c.value);
    EXPECT_NEAR(knob_x(), c.expected_x, 3) << "value " << c.value;
  }
}

TEST(RenderUi, TheJoystickThumbShowsWhereTheStickIsPushed) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  TestGame game({{"S", ui_scene(R"(
    {"name": "joy1", "components": [
      {"type": "UiRect", "anchor": "centre", "width": 400, "height": 400, "colour": [0.1, 0.1, 0.1]},
      {"type": "Joystick"}]})")}});
  auto& stick = game.get<iron::Joystick>("joy1");
  // The thumb's centre: the mean position of its light pixels.
  auto thumb = [&] {
    const Picture p = screen.draw(game.scene());
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.at(x, y).brightness() > 550) sx += x, sy += y, ++n;
    return n ? std::pair<int, int>(int(sx / n), int(sy / n)) : std::pair<int, int>(-1, -1);
  };
  const float s = iron::ui_screen(screen.width(), screen.height()).scale;
  // The thumb may travel until its edge meets the edge of the base, 120 reference pixels from the
  // centre. A positive stick y means up, while picture rows count downwards, so pushing to 0, 1
  // lowers the expected row by `reach`.
  const int cx = screen.width() / 2, cy = screen.height() / 2, reach = int(120 * s);  // (400 - 160) / 2
  struct Case {
    float x, y;
    int px, py;
  } cases[] = {{0, 0, cx, cy}, {1, 0, cx + reach, cy}, {0, 1, cx, cy - reach}, {-1, 0, cx - reach, cy}};
  for (const auto& c : cases) {
    stick.set_axis(c.x, c.y);
    const auto [px, py] = thumb();
    EXPECT_NEAR(px, c.px, 2) << c.x << "," << c.y;
    EXPECT_NEAR(py, c.py, 2) << c.x << "," << c.y;
  }
}

TEST(RenderUi, AHeldHoldButtonLooksPushedIn) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  TestGame game({{"S", ui_scene(R"(
    {"name": "Sprint", "components": [
      {"type": "UiRect", "anchor": "centre", "width": 300, "height": 120, "colour": [0.2, 0.7, 0.3]},
      {"type": "HoldButton"}]})")}});
  iron::UiInput input;
  const int cx = screen.width() / 2, cy = screen.height() / 2;
  const Rgb up = screen.draw(game.scene(), input).at(cx, cy);
  const iron::KeyBindings keys({});
  // The hold comes from a key here and not from a pointer, with bindings built from an empty list.
  // The drop in brightness shows both that the key reached the button and that its look changed.
  input.key_down(game.scene(), keys, iron::ui_screen(screen.width(), screen.height()), "Left Shift");
  const Rgb down = screen.draw(game.scene(), input).at(cx, cy);
  EXPECT_LT(down.brightness() + 60, up.brightness());
}

TEST(RenderUi, AScrollViewShowsOnlyTheContentInsideIt) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  TestGame game({{"S", ui_scene(R"(
    {"name": "List", "components": [
       {"type": "UiRect", "anchor": "top_left", "x": 100, "y": 100, "width": 300, "height": 200, "opacity": 0},
       {"type": "ScrollView", "content": "List/Content", "viewportHeight": 200, "contentHeight": 600}],
     "children": [{"name": "Content", "components": [
         {"type": "UiRect", "anchor": "top_left", "width": 300, "height": 600, "opacity": 0}],
       "children": [{"name": "Row", "components": [
         {"type": "UiRect", "anchor": "top_left", "x": 0, "y": 150, "width": 300, "height": 100,
          "colour": [0.9, 0.1, 0.1]}, {"type": "Image"}]}]}]})")}});
  const float s = iron::ui_screen(screen.width(), screen.height()).scale;
  // Samples one column, at 200, which lies inside the row's 100 … 400. The sky's red is only 51,
  // so the limit of 150 picks out the row. `bottom` is the last red line itself, one less than the
  // edge where the row ends, which the tolerance of 1 allows for.
  auto red_rows = [&](const Picture& p) {
    int top = -1, bottom = -1;
    for (int y = 0; y < p.height; ++y)
      if (p.at(int(200 * s), y).r > 150) {
        if (top < 0) top = y;
        bottom = y;
      }
    return std::pair<int, int>(top, bottom);
  };
  // The row spans 250 … 350 but the view ends at 300: only its upper half shows.
  const auto [top, bottom] = red_rows(screen.draw(game.scene()));
  EXPECT_NEAR(top, 250 * s, 1);
  EXPECT_NEAR(bottom, 300 * s, 1);
  // The content can scroll by 600 - 200 = 400, and a quarter of that is 100. The row then lies
  // wholly inside the view, so its full height must show.
  game.get<iron::ScrollView>("List").set_position(0.25f);  // up by 100: the row is at 150 … 250
  const auto [top2, bottom2] = red_rows(screen.draw(game.scene()));
  EXPECT_NEAR(top2, 150 * s, 1);
  EXPECT_NEAR(bottom2, 250 * s, 1);
}

}  // namespace
