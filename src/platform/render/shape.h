// What an object looks like in the 3D view: one primitive shape with a colour, sized by the
// object's scale times `size`. Pure data; the renderer reads it, headless runs ignore it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace iron {

enum class ShapeKind { kBox, kSphere, kCapsule, kCylinder, kPlane };
inline constexpr int kShapeKindCount = 5;

/// "box", "sphere", "capsule", "cylinder", "plane"; nothing for any other name.
std::optional<ShapeKind> shape_kind_named(std::string_view name);

class Shape : public Component {
 public:
  static constexpr bool kListed = true;  // the renderer draws the live ones every frame
  /// Unit shapes: a 1 m cube, a 1 m wide sphere, a capsule 1 m wide and 2 m tall, a cylinder
  /// 1 m wide and 1 m tall, a 1 m square plane facing up; all centred on the object.
  std::string shape = "box";
  Vec3 colour{0.8f, 0.8f, 0.8f};  ///< linear RGB, 0 … 1
  Vec3 size{1.0f};                ///< per-axis size on top of the object's scale
  Vec3 offset{0.0f};              ///< centre in the object's local space (scaled with the object)
  /// Name of a procedural texture ("checker", "stripes", "windows", "road"); empty: plain colour.
  std::string texture;
  /// 0 … 1: how much of the colour shows unlit, as from a light of its own (lamps, sparks, the
  /// flash of a hit, health bars).
  float glow = 0.0f;
  /// False for what lies flat on the ground (roads, lawns, water): its shadow would fall within
  /// its own outline, so the sun's map is drawn without it.
  bool casts_shadow = true;
  /// True for what no component moves, hides or destroys (buildings, props, the ground): the
  /// "moving casters only" shadows leave it out of the sun's map.
  bool is_static = false;
  static void declare(Fields<Shape>& f);
};

}  // namespace iron
