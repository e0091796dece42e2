/*
 * Checks two separate helpers: the conversion between Euler angles in degrees and quaternions, and
 * the test of which texts count as web addresses. The angles go to a quaternion, back to angles
 * and to a quaternion again, and it is the two rotations that must agree.
 */
#include <gtest/gtest.h>

#include "platform/device.h"
#include "platform/math.h"

namespace {

TEST(EulerAngles, RoundTripAndAxes) {
  for (iron::Vec3 e : {iron::Vec3{0, 0, 0}, iron::Vec3{90, 0, 0}, iron::Vec3{25, 10, 45}, iron::Vec3{0, 270, 0},
                       iron::Vec3{30, 200, 300}}) {
    const iron::Vec3 back = iron::euler_degrees_from_quat(iron::quat_from_euler_degrees(e));
    const iron::Quat a = iron::quat_from_euler_degrees(e), b = iron::quat_from_euler_degrees(back);
    // The angles themselves may come back different, as at pitch 90, where yaw and roll turn about
    // the same axis. A quaternion and its negative are the same rotation, hence the absolute
    // value.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
  }
  // Yaw turns forward (+z) towards +x; pitch 90 turns it down to -y.
  const iron::Vec3 yawed = iron::quat_from_euler_degrees({0, 90, 0}) * iron::kForward;
  EXPECT_NEAR(yawed.x, 1.0f, 1e-5);
  const iron::Vec3 pitched = iron::quat_from_euler_degrees({90, 0, 0}) * iron::kForward;
  EXPECT_NEAR(pitched.y, -1.0f, 1e-5);
}

TEST(WebUrls, OnlyHttpAndHttpsWithoutSpacesAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  };
  for (const Case& c : {Case{"https://store.example/app?id=1", true}, Case{"HTTP://example.com", true},
                        Case{"http://", false}, Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                        Case{"https://a.example/ --flag", false}, Case{"https://a.example/\n", false},
                        Case{"", false}, Case{"ftp://example.com", false}}) {
    EXPECT_EQ(iron::is_web_url(c.url), c.opened) << c.url;
  }
}

}  // namespace
