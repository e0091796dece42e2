// The rotating-object component: a steady turn about the object's own axes, frame by frame, at
// whatever frame times and rates it is given.
#include <gtest/gtest.h>

#include <vector>

#include "kits/character/rotator.h"
#include "platform/math.h"
#include "platform/runtime.h"
#include "support/test_game.h"

namespace {

const char* kFan = R"({"objects": [{"name": "Fan", "components": [{"type": "Rotator", "rate": [0, 90, 0]}]}]})";

TEST(Rotator, EachFrameTurnsByItsTimeAtTheRateThenSet) {
  struct Frame {
    double seconds;
    iron::Vec3 rate;
  };
  const iron::Vec3 spin{0, 90, 0}, tumble{30, 0, -45};
  // Steady frames, then uneven ones, a new rate, a pause-short frame and back.
  const std::vector<Frame> frames = {{1.0 / 60, spin}, {1.0 / 60, spin}, {1.0 / 30, spin}, {1.0 / 60, spin},
                                     {1.0 / 60, tumble}, {1.0 / 60, tumble}, {1e-5, tumble}, {1.0 / 60, spin}};
  testing_support::TestGame g{{{"Yard", kFan}}};
  g.frames(1);  // its first frame
  iron::Quat expected = g.object("Fan").local_rotation();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    g.get<kit::Rotator>("Fan").rate = frames[i].rate;
    g.frames(1, frames[i].seconds);
    const float delta = g.runtime().clock().delta();
    expected = glm::normalize(expected * iron::quat_from_euler_degrees(frames[i].rate * delta));
    const iron::Quat got = g.object("Fan").local_rotation();
    EXPECT_NEAR(std::abs(glm::dot(got, expected)), 1.0f, 1e-6f);
  }
}

TEST(Rotator, ASecondAtNinetyDegreesASecondIsAQuarterTurn) {
  testing_support::TestGame g{{{"Yard", kFan}}};
  g.frames(1);
  const iron::Vec3 before = g.object("Fan").forward();
  g.seconds(1.0);
  const iron::Vec3 after = g.object("Fan").forward();
  EXPECT_NEAR(glm::dot(before, after), 0.0f, 0.03f);
  EXPECT_NEAR(glm::cross(before, after).y, 1.0f, 0.03f) << "about its own y";
}

}  // namespace
