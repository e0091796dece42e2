#include "platform/render/meshes.h"

#include <cmath>
#include <numbers>

namespace iron {

namespace {

// Per detail level: segments around sphere, capsule and cylinder, and the steps from the equator
// to a pole of a sphere (and of each end of a capsule).
struct Roundness {
  int segments, steps;
};
constexpr Roundness kRoundness[kDetailLevels] = {{16, 4}, {8, 2}, {6, 1}};

struct Builder {
  int segments;
  MeshData m;
  std::uint32_t vertex(Vec3 p, Vec3 n) {
    m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    return static_cast<std::uint32_t>(m.vertices.size() / MeshData::kFloatsPerVertex - 1);
  }
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
  }
  /// A flat square face of side 1 at `centre`, facing `n`, spanned by `u` and `v` (u × v = n).
  void face(Vec3 centre, Vec3 n, Vec3 u, Vec3 v) {
    const auto a = vertex(centre - 0.5f * u - 0.5f * v, n);
    const auto b = vertex(centre + 0.5f * u - 0.5f * v, n);
    const auto c = vertex(centre + 0.5f * u + 0.5f * v, n);
    const auto d = vertex(centre - 0.5f * u + 0.5f * v, n);
    quad(a, b, c, d);
  }
  /// A surface of revolution about y through the profile points (radius, height, normal angle),
  /// from bottom to top; normals come from the profile.
  void lathe(const std::vector<Vec3>& profile) {
    const auto first = static_cast<std::uint32_t>(m.vertices.size() / MeshData::kFloatsPerVertex);
    for (auto& p : profile) {
      for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * std::numbers::pi_v<float> * s / segments;
        const Vec3 dir{std::sin(a), 0.0f, std::cos(a)};
        const Vec3 n = std::cos(p.z) * dir + std::sin(p.z) * kUp;
        vertex(p.x * dir + p.y * kUp, n);
      }
    }
    const std::uint32_t row = segments + 1;
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
      for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
        const std::uint32_t a = first + r * row + s;
        quad(a, a + 1, a + 1 + row, a + row);
      }
  }
  /// A flat disc at height y facing up (+1) or down (-1).
  void disc(float y, float radius, float facing) {
    const Vec3 n{0, facing, 0};
    const auto centre = vertex({0, y, 0}, n);
    const auto first = vertex({0, y, radius}, n);
    for (int s = 1; s <= segments; ++s) {
      const float a = 2.0f * std::numbers::pi_v<float> * s / segments;
      vertex({radius * std::sin(a), y, radius * std::cos(a)}, n);
      const std::uint32_t prev = first + s - 1, cur = first + s;
      if (facing > 0)
        m.indices.insert(m.indices.end(), {centre, prev, cur});
      else
        m.indices.insert(m.indices.end(), {centre, cur, prev});
    }
  }
};

/// Profile of a hemisphere cap of `radius` centred at height `centre`, bottom (-1) or top (+1),
/// in `steps` from the equator.
void cap(std::vector<Vec3>& profile, float radius, float centre, float side, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / steps;
    const float angle = side < 0 ? -std::numbers::pi_v<float> / 2 * (1 - t) : std::numbers::pi_v<float> / 2 * t;
    profile.push_back({radius * std::cos(angle), centre + radius * std::sin(angle), angle});
  }
}

}  // namespace

int detail_levels(ShapeKind kind) {
  return kind == ShapeKind::kBox || kind == ShapeKind::kPlane ? 1 : kDetailLevels;
}

MeshData make_mesh(ShapeKind kind, int detail) {
  const Roundness round = kRoundness[detail];
  Builder b{round.segments, {}};
  switch (kind) {
    case ShapeKind::kBox: {
      const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
      b.face(0.5f * x, x, -z, y);
      b.face(-0.5f * x, -x, z, y);
      b.face(0.5f * y, y, x, -z);
      b.face(-0.5f * y, -y, x, z);
      b.face(0.5f * z, z, x, y);
      b.face(-0.5f * z, -z, -x, y);
      break;
    }
    case ShapeKind::kPlane: b.face({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}); break;
    case ShapeKind::kSphere: {
      std::vector<Vec3> profile;
      cap(profile, 0.5f, 0.0f, -1, round.steps);
      profile.pop_back();  // the equator is the first point of the top cap
      cap(profile, 0.5f, 0.0f, 1, round.steps);
      b.lathe(profile);
      break;
    }
    case ShapeKind::kCapsule: {
      std::vector<Vec3> profile;
      cap(profile, 0.5f, -0.5f, -1, round.steps);
      cap(profile, 0.5f, 0.5f, 1, round.steps);
      b.lathe(profile);
      break;
    }
    case ShapeKind::kCylinder:
      b.lathe({{0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}});
      b.disc(0.5f, 0.5f, 1);
      b.disc(-0.5f, 0.5f, -1);
      break;
  }
  return b.m;
}

}  // namespace iron
