/*
 * Draws small scenes, given as JSON text, into an offscreen window and checks the 3D renderer by
 * the pixels it leaves and by its counts of shapes, triangles and draw calls. A test puts its
 * objects into a common frame of sky and camera, loads that into a TestGame, draws it, and judges
 * colours against thresholds or against a second picture that differs in one respect. The counts
 * describe the latest draw, so they are read before the next one. Shadow map content is carried
 * from frame to frame, so the tests of moving objects depend on the order of their draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "offscreen.h"
#include "platform/render/camera.h"
#include "platform/render/shape.h"

using namespace testing_support;

namespace {

/// A scene of a known sky, a camera 6 m back and 2 m up looking slightly down at the origin,
/// and `objects` (JSON entries, comma first).
std::string scene(const std::string& objects, const std::string& environment = R"("fogEnd": 0)") {
  // `environment` is pasted behind a comma inside the Environment component, so it must hold at
  // least one key and end without a comma. The centre of the view meets height 0 at 2 / tan(20°),
  // about 5.5 m ahead of the eye, which is z = -0.5, so a shape at the origin fills the middle of
  // the picture.
  return R"({"objects": [
    {"name": "Env", "components": [{"type": "Environment", "sky": [0.2, 0.4, 0.8], )" + environment + R"(}]},
    {"name": "Eye", "position": [0, 2, -6], "rotation": [20, 0, 0], "components": [{"type": "Camera"}]})" +
         objects + "]}";
}

// Both tests compare channels by ratio, so a face still passes when shading dims it; the floor of
// 80 keeps near-black pixels out, where ratios mean little. The sky, about (51, 102, 204), passes
// neither.
bool reddish(Rgb c) { return c.r > 80 && c.r > 2 * c.g && c.r > 2 * c.b; }
bool greenish(Rgb c) { return c.g > 80 && c.g > 2 * c.r && c.g > 2 * c.b; }

// Takes a plain function pointer, so `reddish` and `greenish` can be passed by name but a
// capturing lambda cannot. The bool result adds 0 or 1 for each pixel.
int count_where(const Picture& p, bool (*test)(Rgb)) {
  int n = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) n += test(p.at(x, y));
  return n;
}

/// The scene of `objects` drawn without and then with `caster`, to find the shadow it casts.
struct ShadowOf {
  // The two pictures are read at the same coordinates, so they must have the same size and be
  // taken from the same camera.
  Picture without, with;
  /// Pixels in columns [x0, x1) of rows [y0, y1) that the caster darkens by more than 60 levels.
  int darkened(int x0, int y0, int x1, int y1) const {
    int n = 0;
    // The 60 level margin keeps slight shading differences out of the count. A caster that is
    // itself in view can also darken pixels, so callers either keep it out of sight, limit the
    // rows, or have it in both pictures.
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += with.at(x, y).brightness() < without.at(x, y).brightness() - 60;
    return n;
  }
};

// The scene with the caster is drawn last, because a braced list is evaluated from left to right.
// After the call the renderer's counts therefore describe that scene, which the roof test relies
// on.
ShadowOf shadow_of(Offscreen& screen, const std::string& objects, const std::string& caster, const char* environment) {
  TestGame open({{"S", scene(objects, environment)}});
  TestGame covered({{"S", scene(objects + caster, environment)}});
  Picture without = screen.draw(open.scene());
  return {std::move(without), screen.draw(covered.scene())};
}

// The 3 m size makes every kind, even the flat plane, cover the middle pixel, while the corner at
// (2, 2) stays clear of it. One picture so proves both the shape's colour and the background.
TEST(RenderScene, EachShapeKindShowsItsColourWhereTheCameraLooks) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  for (const char* kind : {"box", "sphere", "capsule", "cylinder", "plane"}) {
    TestGame game({{"S", scene(std::string(R"(, {"name": "Thing", "components": [{"type": "Shape", "shape": ")") +
                                   kind + R"(", "size": [3, 3, 3], "colour": [0.9, 0.1, 0.1]}]})")}});
    const Picture p = screen.draw(game.scene());
    const Rgb centre = p.at(p.width / 2, p.height / 2);
    EXPECT_TRUE(reddish(centre)) << kind << ": " << centre.r << "," << centre.g << "," << centre.b;
    EXPECT_LT(p.at(2, 2).distance(kSky), 6) << kind << ": the corner shows the sky";
  }
}

// Covers separate ways for a shape not to be drawn: its object is inactive, its kind is unknown,
// or its component is disabled. The case without a camera adds no shape and asks that the window
// still be filled with the sky.
TEST(RenderScene, OnlyLiveShapesOfKnownKindsAreDrawn) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  struct Case {
    const char* what;
    const char* entry;
  } cases[] = {
      {"inactive object", R"(, {"name": "T", "active": false, "components": [{"type": "Shape"}]})"},
      {"unknown shape", R"(, {"name": "T", "components": [{"type": "Shape", "shape": "pyramid"}]})"},
      {"no camera", ""},
  };
  for (const auto& c : cases) {
    TestGame game({{"S", scene(c.entry)}});
    // The camera belongs to the common frame and not to the case's entry, so it has to be switched
    // off after loading.
    if (std::string(c.what) == "no camera") game.object("Eye").set_active(false);
    const Picture p = screen.draw(game.scene());
    // The tolerance of 6 allows for rounding of the sky colour; beyond that, a single stray pixel
    // fails the case.
    EXPECT_EQ(p.count_unlike(kSky, 0, 0, p.width, p.height, 6), 0) << c.what;
  }
  TestGame game({{"S", scene(R"(, {"name": "T", "components": [{"type": "Shape"}]})")}});
  // Here the object stays active and only its Shape component is disabled, which is a different
  // switch from the inactive object above.
  game.get<iron::Shape>("T").set_enabled(false);
  EXPECT_EQ(screen.draw(game.scene()).count_unlike(kSky, 0, 0, screen.width(), screen.height(), 6), 0)
      << "disabled shape";
}

// Two cameras stand at the origin, back to back, with a red box 10 m in front and a green one 10 m
// behind. The colour at the centre therefore tells which camera was used, and the absence of the
// other colour shows that nothing behind it leaks in.
TEST(RenderScene, TheActiveCameraAndItsFieldOfViewDecideWhatIsSeen) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  TestGame game({{"S", scene(R"(,
    {"name": "Front", "position": [0, 0, 0], "components": [{"type": "Camera", "priority": 2, "fov": 60}]},
    {"name": "Red", "position": [0, 0, 10], "components": [{"type": "Shape", "colour": [0.9, 0.1, 0.1]}]},
    {"name": "Green", "position": [0, 0, -10], "components": [{"type": "Shape", "colour": [0.1, 0.9, 0.1]}]},
    {"name": "Back", "position": [0, 0, 0], "rotation": [0, 180, 0], "components": [{"type": "Camera", "priority": 1}]})")}});
  const Picture wide = screen.draw(game.scene());
  EXPECT_TRUE(reddish(wide.at(wide.width / 2, wide.height / 2)));
  EXPECT_EQ(count_where(wide, greenish), 0);

  // Narrowing from 60 to 20 degrees magnifies lengths by tan(30°) / tan(10°), about 3.3, and areas
  // by about 10.7. The factor of 5 asked for below leaves room for pixel edges.
  game.get<iron::Camera>("Front").fov = 20;
  const Picture narrow = screen.draw(game.scene());
  EXPECT_GT(count_where(narrow, reddish), 5 * count_where(wide, reddish)) << "a narrower view magnifies";

  // With Front inactive, Back is chosen by its priority of 1 over the common Eye, which states
  // none. If Eye were used instead, the green box would lie behind it.
  game.object("Front").set_active(false);
  const Picture back = screen.draw(game.scene());
  EXPECT_TRUE(greenish(back.at(back.width / 2, back.height / 2))) << "the next camera by priority looks back";
  EXPECT_EQ(count_where(back, reddish), 0);
}

// The same objects are drawn with shadows off and on, so the block itself cancels out and the
// pixels that change are due to shadow. The block's centre is 2 m above the ground, so the sun
// direction (0.5, -1, 0.2) moves its shadow 1 m in x and 0.4 m in z, out from under it.
TEST(RenderScene, TheSunCastsShadowsOfShapesOntoTheGround) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  const std::string objects = R"(,
    {"name": "Ground", "position": [0, -1, 0], "components": [{"type": "Shape", "shape": "plane", "size": [30, 1, 30]}]},
    {"name": "Block", "position": [0, 1, 2], "components": [{"type": "Shape", "size": [1.5, 1.5, 1.5]}]})";
  TestGame lit({{"S", scene(objects, R"("fogEnd": 0, "shadows": false, "sunDirection": [0.5, -1, 0.2])")}});
  TestGame shaded({{"S", scene(objects, R"("fogEnd": 0, "shadows": true, "sunDirection": [0.5, -1, 0.2])")}});
  const Picture without = screen.draw(lit.scene());
  const Picture with = screen.draw(shaded.scene());
  int darker = 0, brighter = 0;
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x) {
      // Negative means darker with shadows on. The two limits differ on purpose: a real shadow
      // must take more than 60 levels, while a gain of more than 6 anywhere is already an error.
      const int d = with.at(x, y).brightness() - without.at(x, y).brightness();
      darker += d < -60;
      brighter += d > 6;
    }
  EXPECT_GT(darker, 500) << "the block's shadow darkens the ground";
  EXPECT_EQ(brighter, 0) << "shadows only take light away";
}

TEST(RenderScene, ShapesOutOfSightAreLeftOutOfTheView) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  // The eye is at z = -6 and the fog ends at 40 m. The box at z = 100 has its near face at 95,
  // about 101 m away, and is left out. The one at z = 60 is 60 m deep, so its near face at 30 is
  // only 36 m away and it must be kept although its centre is 66 m off.
  struct Case {
    const char* what;
    const char* position;
    const char* size;
    int drawn;
  } cases[] = {
      {"in front", "[0, 0, 0]", "[1, 1, 1]", 1},
      {"behind the camera", "[0, 0, -20]", "[1, 1, 1]", 0},
      {"off to the side", "[60, 0, 0]", "[1, 1, 1]", 0},
      {"past the end of the fog", "[0, 0, 100]", "[10, 10, 10]", 0},
      {"centre past the fog, near side within it", "[0, 0, 60]", "[60, 60, 60]", 1},
  };
  for (const auto& c : cases) {
    TestGame game({{"S", scene(std::string(R"(, {"name": "T", "position": )") + c.position +
                                   R"(, "components": [{"type": "Shape", "size": )" + c.size + "}]}",
                               R"("fogStart": 10, "fogEnd": 40)")}});
    // The picture is not needed; the draw is made for the count it leaves in the renderer.
    screen.draw(game.scene());
    EXPECT_EQ(screen.renderer().shapes_drawn(), c.drawn) << c.what;
  }
}

TEST(RenderScene, ShapesOutOfViewStillCastTheirShadowsIntoIt) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  // The roof hangs above and behind the camera; the sun throws its shadow forward onto the
  // ground in view.
  const std::string ground =
      R"(, {"name": "Ground", "position": [0, -1, 0], "components": [{"type": "Shape", "shape": "plane", "size": [40, 1, 40]}]})";
  // The roof is 13 m above the ground, and the sun moves its shadow forward by as much as it
  // falls. From z = -14 it lands around z = -1, about 5 m in front of the eye.
  const std::string roof =
      R"(, {"name": "Roof", "position": [0, 12, -14], "components": [{"type": "Shape", "size": [6, 1, 6]}]})";
  const ShadowOf shadow =
      shadow_of(screen, ground, roof, R"("fogEnd": 0, "shadows": true, "sunDirection": [0, -1, 1])");
  EXPECT_EQ(screen.renderer().shapes_drawn(), 1) << "only the ground is in view";
  EXPECT_GT(shadow.darkened(0, 0, screen.width(), screen.height()), 2000) << "the roof's shadow on the ground";
}

// Reuses one game and one screen for three frames, so a shadow left over from the frame before
// would show on the wrong side. The block hangs at about 40 degrees above eye level, outside the
// view, which leaves its shadow as the only dark patch.
TEST(RenderScene, ShadowsFollowAMovingShapeAndAJumpingViewAtOnce) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  // A block high above the view, the sun straight down: its shadow is a patch on the ground.
  TestGame game({{"S", scene(R"(, {"name": "Ground", "components": [{"type": "Shape", "shape": "plane",
      "size": [200, 1, 200], "colour": [0.8, 0.8, 0.8]}]},
    {"name": "Block", "position": [-3, 8, 1], "components": [{"type": "Shape", "size": [2, 1, 2]}]})",
                             R"("fogEnd": 0, "shadows": true, "sunDirection": [0, -1, 0])")}});
  iron::SceneObject& block = *game.scene().find("Block");
  iron::SceneObject& eye = *game.scene().find("Eye");
  // Shadowed ground pixels in the left and right halves of the picture, below the horizon.
  auto shadow_sides = [&](const Picture& p) {
    // The reference brightness comes from the ground at the bottom centre of the same picture. The
    // block must stay off x = 0 relative to the eye, or its shadow could reach the middle and blur
    // the split into halves.
    const int lit = p.at(p.width / 2, p.height - 4).brightness();
    std::pair<int, int> sides{0, 0};
    // With a 60 degree view tilted down by 20, the horizon lies about 18% down the picture.
    // Starting at 30% keeps the darker sky out of the count.
    for (int y = p.height * 3 / 10; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.at(x, y).brightness() < lit - 60) ++(x < p.width / 2 ? sides.first : sides.second);
    return sides;
  };
  const auto left = shadow_sides(screen.draw(game.scene()));
  EXPECT_GT(left.first, 300);
  EXPECT_EQ(left.second, 0);

  block.set_position({3, 8, 1});
  const auto right = shadow_sides(screen.draw(game.scene()));
  EXPECT_EQ(right.first, 0) << "the old shadow is gone in the very next frame";
  EXPECT_GT(right.second, 300);

  // The view and the block jump 30 m: the very next frame has the shadow where the block now is.
  eye.set_position(eye.position() + iron::Vec3(30, 0, 0));
  // Seen from the eye, now at x = 30, the block is again 3 m to the left, so the expected sides
  // are those of the first frame. A map still placed around the old view would miss it.
  block.set_position({27, 8, 1});
  const auto jumped = shadow_sides(screen.draw(game.scene()));
  EXPECT_GT(jumped.first, 300);
  EXPECT_EQ(jumped.second, 0);
}

// Measures how much work the shadow pass does: the triangles of a frame with shadows minus those
// of the same view without. The steps build on each other, since each frame is compared with the
// map left by the one before.
TEST(RenderScene, WhileTheViewStaysOnlyCastersNearWhatChangedAreDrawnIntoTheShadowMap) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  // The sun straight down; one block near the camera, one 40 m further on, far apart in the map.
  const std::string blocks = R"(, {"name": "Ground", "components": [{"type": "Shape", "shape": "plane", "size": [200, 1, 200]}]},
    {"name": "Near", "position": [0, 8, 1], "components": [{"type": "Shape", "size": [2, 1, 2]}]},
    {"name": "Far", "position": [0, 8, 40], "components": [{"type": "Shape", "size": [2, 1, 2]}]})";
  TestGame unlit({{"S", scene(blocks, R"("fogEnd": 0, "shadows": false, "sunDirection": [0, -1, 0])")}});
  TestGame lit({{"S", scene(blocks, R"("fogEnd": 0, "shadows": true, "sunDirection": [0, -1, 0])")}});
  screen.draw(unlit.scene());
  // This count stays valid for all later frames because the view's own triangles do not change:
  // Near hangs above the picture, so switching it off takes nothing from the view, and Far only
  // shifts sideways.
  const std::size_t view = screen.renderer().triangles();
  const auto casters = [&] {
    screen.draw(lit.scene());
    return screen.renderer().triangles() - view;
  };
  // The first frame has no earlier map to build on, so both blocks are drawn into it. They are
  // equal boxes, so half of this number is one block, provided the ground adds no triangles of its
  // own.
  const std::size_t both = casters();
  ASSERT_GT(both, 0u);
  EXPECT_EQ(casters(), 0u) << "nothing moved";
  lit.scene().find("Far")->set_position({0.5f, 8, 40});
  EXPECT_EQ(casters(), both / 2) << "the far block moved";
  lit.scene().find("Near")->set_active(false);
  EXPECT_EQ(casters(), 0u) << "the near block went: its tiles are cleared, and nothing else is over them";
  // Near is inactive at this point, so it is looked up with find_any, where the lines for active
  // objects use find.
  lit.scene().find_any("Near")->set_active(true);
  EXPECT_EQ(casters(), both / 2) << "the near block is back";
}

// Runs 13 frames of changes through one shadow map and compares the last picture with the same
// final state drawn in one go. A tile that was not cleared or redrawn on the way would remain as a
// differing pixel.
TEST(RenderScene, AShadowMapKeptUpToDateShowsWhatAFreshOneShows) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  // Standing blocks, a ball that crosses between them in strides longer than itself, a block
  // that turns, one that goes and a pillar that comes, in a slanting sun.
  const std::string objects = R"(, {"name": "Ground", "components": [{"type": "Shape", "shape": "plane",
      "size": [200, 1, 200], "colour": [0.8, 0.8, 0.8]}]},
    {"name": "Left", "position": [-4, 3, 8], "components": [{"type": "Shape", "size": [2, 6, 2]}]},
    {"name": "Right", "position": [4, 3, 8], "components": [{"type": "Shape", "size": [2, 6, 2]}]},
    {"name": "Mover", "position": [-6, 5, 5], "components": [{"type": "Shape", "shape": "sphere", "size": [1.5, 1.5, 1.5]}]},
    {"name": "Turner", "position": [0, 4, 12], "components": [{"type": "Shape", "size": [5, 0.5, 1]}]},
    {"name": "Goer", "position": [2, 6, 3], "components": [{"type": "Shape", "size": [1, 1, 1]}]},
    {"name": "Comer", "position": [-2, 2, 3], "active": false, "components": [{"type": "Shape", "size": [0.5, 4, 0.5]}]})";
  const char* sun = R"("fogEnd": 0, "shadows": true, "sunDirection": [0.6, -1, 0.4])";
  TestGame kept({{"S", scene(objects, sun)}});
  iron::Scene& s = kept.scene();
  Picture last;
  for (int frame = 0; frame <= 12; ++frame) {
    // The ball goes from x = -6 in steps of 3 m, twice its own width, and stops at x = 6 in frame
    // 4. Its old and new shadows do not overlap, so both places need updating. Standing still
    // afterwards, it must not be lost while the others change.
    s.find("Mover")->set_position({-6.0f + 3.0f * float(std::min(frame, 4)), 5, 5});
    s.find("Turner")->set_rotation(glm::angleAxis(glm::radians(10.0f * float(frame)), iron::Vec3(0, 1, 0)));
    if (frame == 4) s.find("Goer")->set_active(false);
    if (frame == 8) s.find_any("Comer")->set_active(true);
    last = screen.draw(s);
  }
  // The same final state in a scene of its own, whose map is drawn whole.
  TestGame fresh({{"S", scene(objects, sun)}});
  iron::Scene& f = fresh.scene();
  // These values must equal the end of the loop exactly: -6 + 3 * 4 = 6 and 10 * 12 = 120 degrees.
  // If the loop's length or steps change, they must change too.
  f.find("Mover")->set_position({6, 5, 5});
  f.find("Turner")->set_rotation(glm::angleAxis(glm::radians(120.0f), iron::Vec3(0, 1, 0)));
  f.find("Goer")->set_active(false);
  f.find_any("Comer")->set_active(true);
  const Picture whole = screen.draw(f);
  int differ = 0;
  // No tolerance is allowed, since both pictures come from the same state and should agree in
  // every pixel.
  for (int y = 0; y < whole.height; ++y)
    for (int x = 0; x < whole.width; ++x) differ += whole.at(x, y).distance(last.at(x, y)) > 0;
  EXPECT_EQ(differ, 0);
}

TEST(RenderScene, DistanceFogFadesFarShapesIntoTheSky) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  // The box is low because the view points down: its centre line falls about 35 m over the 95 m to
  // the near face, which spans heights from -50 to -10. The middle pixel so looks at the box in
  // both pictures.
  const std::string far_box =
      R"(, {"name": "Far", "position": [0, -30, 90], "components": [{"type": "Shape", "size": [40, 40, 2], "colour": [0.9, 0.1, 0.1]}]})";
  TestGame clear({{"S", scene(far_box, R"("fogEnd": 0)")}});
  TestGame foggy({{"S", scene(far_box, R"("fogStart": 10, "fogEnd": 95)")}});
  const Picture a = screen.draw(clear.scene());
  const Picture b = screen.draw(foggy.scene());
  const int cx = a.width / 2, cy = a.height / 2;
  EXPECT_TRUE(reddish(a.at(cx, cy)));
  EXPECT_LT(b.at(cx, cy).distance(kSky), 40) << "nearly all sky at 90 m in fog ending at 95 m";
}

// Uses the triangle count to see the level of detail. Shadows are off so that only the view is
// counted, and the last two cases share a distance so that size alone decides whether the ball is
// drawn.
TEST(RenderScene, RoundShapesFarOffAreDrawnCoarserAndThoseUnderAPixelNotAtAll) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  // Spheres straight ahead of a camera at the origin, ever smaller on screen.
  struct Case {
    float distance, size;
  } cases[] = {{4, 1}, {20, 1}, {60, 1}, {60, 0.05f}};
  std::vector<std::size_t> triangles;
  for (const auto& c : cases) {
    TestGame game({{"S", scene(R"(,
      {"name": "Ahead", "components": [{"type": "Camera", "priority": 1}]},
      {"name": "Ball", "position": [0, 0, )" + std::to_string(c.distance) + R"(], "components": [{"type": "Shape",
        "shape": "sphere", "size": [)" + std::to_string(c.size) + ", " + std::to_string(c.size) + ", " +
                               std::to_string(c.size) + R"(], "colour": [0.9, 0.1, 0.1]}]})",
                               R"("fogEnd": 0, "shadows": false)")}});
    const Picture p = screen.draw(game.scene());
    // Compares addresses to recognise the last case, which works because the loop takes its
    // elements by reference. Leaving here keeps its count out of `triangles`, so three entries
    // remain for the comparison.
    if (&c == &cases[3]) {
      EXPECT_EQ(screen.renderer().shapes_drawn(), 0) << "a twentieth of a pixel across";
      break;
    }
    EXPECT_TRUE(reddish(p.at(p.width / 2, p.height / 2))) << "at " << c.distance << " m";
    triangles.push_back(screen.renderer().triangles());
  }
  ASSERT_EQ(triangles.size(), 3u);
  EXPECT_GT(triangles[0], triangles[1]);
  EXPECT_GT(triangles[1], triangles[2]);
}

// Both parts use one very long floor, for which a decision made from the centre alone would be
// wrong for most of its length.
TEST(RenderScene, FogAndShadowsReachAShapeWhoseCentreLiesOutsideThem) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  const std::string ahead = R"(, {"name": "Ahead", "components": [{"type": "Camera", "priority": 1}]})";
  const int cx = screen.width() / 2, cy = screen.height() / 2;
  {
    // A red floor 2 m below the eye from 10 m behind to 90 m ahead: its centre is nearer than
    // where the fog starts, its far end past where the fog ends.
    TestGame game({{"S", scene(ahead + R"(, {"name": "Floor", "position": [0, -2, 40], "components": [
      {"type": "Shape", "size": [20, 0.1, 100], "colour": [0.9, 0.1, 0.1]}]})",
                               R"("fogStart": 45, "fogEnd": 70, "shadows": false)")}});
    const Picture p = screen.draw(game.scene());
    // A floor 2 m below a level eye appears at 2 * per_metre / distance rows under the middle. In
    // a picture 360 rows high, per_metre is about 312, so 60 rows down is about 10 m ahead and 8
    // rows down is about 78 m, past the fog's end.
    EXPECT_TRUE(reddish(p.at(cx, cy + 60))) << "10 m ahead";
    EXPECT_LT(p.at(cx, cy + 8).distance(kSky), 20) << "over 70 m ahead";
  }
  {
    // The sun straight down; a block 10 m ahead over a floor that runs from the eye 300 m on,
    // its centre far outside the square the sun's map covers.
    const std::string floor = ahead + R"(, {"name": "Floor", "position": [0, -2, 150], "components": [
      {"type": "Shape", "size": [40, 0.1, 300]}]})";
    const std::string block = R"(, {"name": "Block", "position": [0, 3, 10], "components": [
      {"type": "Shape", "size": [4, 0.5, 4]}]})";
    const ShadowOf shadow = shadow_of(screen, floor, block, R"("fogEnd": 0, "shadows": true, "sunDirection": [0, -1, 0])");
    // Counting starts at the middle row, the horizon of this level view. The block hangs above eye
    // level and so in the upper half, where it would otherwise be counted as darkening.
    EXPECT_GT(shadow.darkened(0, cy, screen.width(), screen.height()), 500)
        << "the block's shadow on the floor below the horizon";
  }
}

TEST(RenderScene, NothingBeyondTheSquareTheSunsMapCoversIsShadowed) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  // The eye looks level along a floor 10 m below it; the sun's map covers 60 m around a point
  // 24 m ahead, so it ends 84 m ahead. A block hangs over the floor from 70 to 100 m ahead,
  // across that edge, with the sun straight down.
  const std::string floor = R"(, {"name": "Ahead", "components": [{"type": "Camera", "priority": 1}]},
    {"name": "Floor", "position": [0, -10, 155], "components": [{"type": "Shape", "size": [60, 0.1, 290]}]})";
  const std::string block = R"(, {"name": "Block", "position": [0, 3, 85], "components": [
    {"type": "Shape", "size": [20, 1, 30]}]})";
  const ShadowOf shadow = shadow_of(screen, floor, block, R"("fogEnd": 0, "shadows": true, "sunDirection": [0, -1, 0])");
  const int cx = screen.width() / 2, cy = screen.height() / 2;
  // Pixels that one metre covers at a distance of 1 m, for a vertical view of 60 degrees, half of
  // which is 30. Dividing by a distance gives the scale there.
  const float per_metre = float(screen.height()) / (2 * std::tan(glm::radians(30.0f)));
  // Under the block's middle, on the floor from `nearest` to `farthest` metres ahead.
  const auto darker_rows = [&](float nearest, float farthest) {
    // Rounding up at the far end and down at the near end keeps the rows within the asked range.
    // With 360 rows, 72 to 82 m gives rows 39 to 43 below the middle; times 17 columns that is 85
    // pixels, of which more than 40 must be dark.
    return shadow.darkened(cx - 8, cy + int(std::ceil(10 * per_metre / farthest)), cx + 9,
                           cy + int(10 * per_metre / nearest) + 1);
  };
  EXPECT_GT(darker_rows(72, 82), 40) << "the block's shadow inside the map";
  EXPECT_EQ(darker_rows(110, 290), 0) << "no shadow trails past the block beyond the map";
}

TEST(RenderScene, ShapesOfOneKindShareADrawCall) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  std::string many;
  for (int i = 0; i < 12; ++i)
    many += R"(, {"name": "B)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i - 6) +
            R"(, 0, 3], "components": [{"type": "Shape"}]})";
  // Shadows are off so that the count holds the main pass alone, where twelve equal boxes need a
  // single call.
  TestGame boxes({{"S", scene(many, R"("fogEnd": 0, "shadows": false)")}});
  screen.draw(boxes.scene());
  EXPECT_EQ(screen.renderer().draw_calls(), 1);
  TestGame mixed({{"S", scene(many + R"(, {"name": "S", "components": [{"type": "Shape", "shape": "sphere"}]},
    {"name": "R", "components": [{"type": "Shape", "texture": "road"}]})", R"("fogEnd": 0, "shadows": true)")}});
  screen.draw(mixed.scene());
  // Three calls in the main pass and two in the shadow pass. Texture splits the boxes only in the
  // first, because depth does not depend on it.
  EXPECT_EQ(screen.renderer().draw_calls(), 5)
      << "boxes, road boxes and spheres in the main pass; the shadow pass draws depth only, the two boxes together";
}

TEST(RenderScene, AShapeThatCastsNoShadowIsDrawnButLeavesTheGroundLit) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  // `casts` is pasted without quotes, so it must be the JSON word true or false.
  const auto slab_over_ground = [](const char* casts) {
    return std::string(R"(, {"name": "Ground", "position": [0, -1, 0], "components": [{"type": "Shape", "shape": "plane", "size": [40, 1, 40]}]},
      {"name": "Slab", "position": [0, 1, 2], "components": [{"type": "Shape", "size": [3, 0.2, 3], "castsShadow": )") +
           casts + "}]}";
  };
  const char* sun = R"("fogEnd": 0, "shadows": true, "sunDirection": [0.3, -1, 0.6])";
  TestGame casting({{"S", scene(slab_over_ground("true"), sun)}});
  TestGame not_casting({{"S", scene(slab_over_ground("false"), sun)}});
  // Both pictures hold the slab: they differ only by its shadow.
  ShadowOf shadow{screen.draw(not_casting.scene()), {}};
  EXPECT_EQ(screen.renderer().shapes_drawn(), 2) << "the slab is drawn into the view";
  shadow.with = screen.draw(casting.scene());
  EXPECT_GT(shadow.darkened(0, 0, screen.width(), screen.height()), 2000) << "only the casting slab shadows the ground";
}

}  // namespace
