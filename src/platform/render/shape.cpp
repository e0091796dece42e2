/*
 * Maps shape names to ShapeKind values and declares the fields of Shape under their outside names.
 */
#include "platform/render/shape.h"

namespace iron {

std::optional<ShapeKind> shape_kind_named(std::string_view name) {
  static constexpr std::pair<std::string_view, ShapeKind> kNames[] = {
      {"box", ShapeKind::kBox},           {"sphere", ShapeKind::kSphere}, {"capsule", ShapeKind::kCapsule},
      {"cylinder", ShapeKind::kCylinder}, {"plane", ShapeKind::kPlane},
  };
  for (auto& [n, k] : kNames)
    if (n == name) return k;
  return std::nullopt;
}

void Shape::declare(Fields<Shape>& f) {
  // The last two are named by hand because their names differ from their members'; `static` is a
  // C++ keyword.
  IRON_FIELDS(f, shape, colour, size, offset, texture, glow)
      .field("castsShadow", &Shape::casts_shadow)
      .field("static", &Shape::is_static);
}
IRON_COMPONENT(Shape);

}  // namespace iron
