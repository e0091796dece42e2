// Triangle meshes of the unit shapes (see Shape), built once on the CPU.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/shape.h"

namespace iron {

struct MeshData {
  /// Per vertex: position xyz, outward normal xyz. Triangles wind counter-clockwise seen from
  /// outside in a right-handed frame.
  std::vector<float> vertices;
  std::vector<std::uint32_t> indices;
  static constexpr int kFloatsPerVertex = 6;
};

MeshData make_mesh(ShapeKind kind);

}  // namespace iron
