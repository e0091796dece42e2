#include "platform/math.h"

#include <cmath>

namespace iron {

namespace {
float wrap_degrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // Rounding can leave 360 - epsilon; report it as 0 so round trips compare cleanly.
  return d >= 359.9995f ? 0.0f : d;
}
}  // namespace

Quat quat_from_euler_degrees(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3{1, 0, 0});
  const Quat qy = glm::angleAxis(r.y, Vec3{0, 1, 0});
  const Quat qz = glm::angleAxis(r.z, Vec3{0, 0, 1});
  return qy * qx * qz;
}

Vec3 euler_degrees_from_quat(Quat q) {
  // Decompose R = Ry * Rx * Rz: the matrix element m[2][1] (row 1, col 2) is -sin(pitch).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sin_pitch = -m[2][1];
  float pitch, yaw, roll;
  if (std::abs(sin_pitch) > 0.99999f) {
    pitch = std::copysign(glm::half_pi<float>(), sin_pitch);
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  } else {
    pitch = std::asin(sin_pitch);
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  }
  return {wrap_degrees(glm::degrees(pitch)), wrap_degrees(glm::degrees(yaw)),
          wrap_degrees(glm::degrees(roll))};
}

}  // namespace iron
