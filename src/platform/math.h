// Vector and rotation types of the scene: y is up, +z is forward, angles in degrees at the API.
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace iron {

using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};

/// Rotation from Euler angles in degrees, applied roll (z) first, then pitch (x), then yaw (y).
Quat quat_from_euler_degrees(Vec3 degrees);
/// The Euler angles in degrees (each in [0, 360)) that quat_from_euler_degrees turns back into `q`.
Vec3 euler_degrees_from_quat(Quat q);
inline const Quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace iron
