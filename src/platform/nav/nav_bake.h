// Making the walkable surface: the scene's static geometry as triangles, and the navigation
// library's mesh data made from them. Pure functions of their inputs, so a mesh made once can be
// stored and used again for the same geometry.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math.h"

namespace iron {

class Scene;
class SceneObject;

struct NavBuildSettings {
  float cell_size = 0.4f;       ///< metres, horizontal voxel size
  float cell_height = 0.2f;     ///< metres
  float agent_radius = 0.6f;    ///< metres kept clear of walls
  float agent_height = 2.0f;    ///< metres of headroom
  float max_climb = 0.5f;       ///< metres of step an agent walks up
  float max_slope = 45.0f;      ///< degrees
  float half_extent = 160.0f;   ///< metres around the origin; geometry beyond is left out
  /// Metres of a polygon's outline between two corners; 0: no limit. Every query an agent makes
  /// (its next corners, shortcuts, moving along the surface) walks the polygons on its way, and
  /// the streets need no more polygons than their outline has corners: a limit of 12 m made more
  /// than four times as many, and the crowd a third dearer.
  float max_edge_length = 0.0f;
  bool operator==(const NavBuildSettings&) const = default;
};

/// Triangles of the static geometry, as the mesh builder wants them.
struct NavSoup {
  std::vector<float> verts;
  std::vector<int> tris;
  Vec3 lo{std::numeric_limits<float>::max()};
  Vec3 hi{std::numeric_limits<float>::lowest()};
  bool operator==(const NavSoup&) const = default;

  void add_box(const SceneObject& o, Vec3 center, Vec3 half);
};

/// The mesh's tile data as the navigation library serialises it; empty when nothing is walkable.
using NavMeshData = std::vector<unsigned char>;

/// The active, enabled, solid colliders of `scene` whose objects have no rigid body and no agent
/// (on themselves or a parent), as boxes.
NavSoup gather_static_geometry(const Scene& scene);
NavMeshData bake_mesh(const NavSoup& soup, const NavBuildSettings& settings);
/// A fingerprint of what a mesh is made from: the same geometry and settings give the same key.
std::uint64_t geometry_key(const NavSoup& soup, const NavBuildSettings& settings);

}  // namespace iron
