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

/// Round shapes come in coarser versions for when they cover few pixels: detail 0 is the finest,
/// each further level has about a quarter of the triangles. Flat-sided shapes have one level.
inline constexpr int kDetailLevels = 3;
int detail_levels(ShapeKind kind);

/// The mesh of `kind` at `detail` (0 … detail_levels(kind) - 1).
MeshData make_mesh(ShapeKind kind, int detail);

}  // namespace iron
