// What stands in the way of a look from one point to another.
#pragma once

#include "platform/math.h"

namespace iron {

class PhysicsWorld;
class SceneObject;

/// The first solid static collider's object (one without a rigid body: buildings, walls, the
/// ground) on the line from `from` to `to`, looking past what moves (characters, cars) and past
/// `own` and its descendants; nullptr when the way is clear. The last few centimetres before `to`
/// count as the surface of what is looked at.
const SceneObject* static_in_way(PhysicsWorld& physics, Vec3 from, Vec3 to, const SceneObject* own = nullptr);

}  // namespace iron
