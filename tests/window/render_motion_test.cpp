// What is drawn of motion stepped at 50 Hz at a 60 Hz frame rate: a steady glide, with no frame
// that stands still, and a camera following the glider that keeps it steady on screen.
#include <gtest/gtest.h>

#include <vector>

#include "offscreen.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"

using namespace testing_support;

namespace {

/// Keeps its camera 6 m behind the glider after each frame, as the hero and car cameras do.
class TrailingCamera : public iron::Component {
 public:
  iron::ObjRef glider;
  static void declare(iron::Fields<TrailingCamera>& f) { IRON_FIELDS(f, glider); }
  void on_after_frame() override {
    object().set_position(glider->position() + iron::Vec3(0, 2, -6));
    object().get<iron::Camera>()->carried_by = glider;
  }
};
IRON_COMPONENT(TrailingCamera);

/// A red box gliding along x at 7 m/s in front of a still camera, or of one that trails it.
std::string gliding_box(bool trailing) {
  return std::string(R"({"objects": [
    {"name": "Env", "components": [{"type": "Environment", "sky": [0.2, 0.4, 0.8], "fogEnd": 0}]},
    {"name": "Glider", "position": [-3, 0, 0],
     "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "RigidBody", "gravity": false},
                    {"type": "Shape", "shape": "box", "colour": [0.9, 0.1, 0.1]}]},
    {"name": "Eye", "position": [0, 2, -6], "rotation": [15, 0, 0],
     "components": [{"type": "Camera"})") +
         (trailing ? R"(, {"type": "TrailingCamera", "glider": "Glider"})" : "") + "]}]}";
}

/// Mean column of the reddish pixels.
double red_column(const Picture& p) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const Rgb c = p.at(x, y);
      if (c.r > 80 && c.r > 2 * c.g && c.r > 2 * c.b) {
        sum += x;
        ++n;
      }
    }
  return n ? sum / n : -1;
}

/// The box's column in each of `frames` frames drawn at 60 fps.
std::vector<double> columns(Offscreen& screen, bool trailing, int frames) {
  TestGame game({{"S", gliding_box(trailing)}});
  game.get<iron::RigidBody>("Glider").set_velocity(iron::Vec3(7, 0, 0));
  game.frames(3);
  std::vector<double> seen;
  for (int i = 0; i < frames; ++i) {
    game.frames(1);
    seen.push_back(red_column(screen.draw(game.scene())));
  }
  return seen;
}

TEST(RenderMotion, AGlidingBoxMovesOnScreenEveryFrameByTheSameAmount) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  const std::vector<double> seen = columns(screen, false, 12);
  const double mean = (seen.back() - seen.front()) / double(seen.size() - 1);
  ASSERT_GT(mean, 3.0) << "the box crosses the view";
  for (std::size_t i = 1; i < seen.size(); ++i)
    EXPECT_NEAR(seen[i] - seen[i - 1], mean, mean * 0.25) << "frame " << i;
}

TEST(RenderMotion, ACameraTrailingTheGliderKeepsItStillOnScreen) {
  Offscreen screen;
  ASSERT_TRUE(screen.ready());
  const std::vector<double> seen = columns(screen, true, 12);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NEAR(seen[i], seen[0], 1.0) << "frame " << i;
}

}  // namespace
