#include "platform/physics/overlap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace iron {

namespace {

/// A sphere or a capsule: every point within `radius` of the segment a–b (a == b for a sphere).
struct Rounded {
  Vec3 a, b;
  float radius;
};

Rounded rounded(const PlacedShape& s) {
  if (s.shape.kind == ShapeKind::kSphere) return {s.centre, s.centre, s.shape.size.x};
  const float half = std::max(0.0f, s.shape.size.y * 0.5f - s.shape.size.x);
  const Vec3 up = s.rotation * Vec3(0, half, 0);
  return {s.centre - up, s.centre + up, s.shape.size.x};
}

/// Squared distance between the segments p1–q1 and p2–q2 (either may be a point).
float segment_distance2(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
  const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  constexpr float kTiny = 1e-12f;
  float s = 0, t = 0;
  if (a <= kTiny && e <= kTiny) return glm::dot(r, r);
  if (a <= kTiny) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2), denom = a * e - b * b;
      s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const Vec3 gap = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(gap, gap);
}

/// Squared distance from a point to a box centred on the origin with half extents `h`.
float box_distance2(Vec3 p, Vec3 h) {
  const Vec3 out = glm::max(glm::abs(p) - h, Vec3(0.0f));
  return glm::dot(out, out);
}

/// Squared distance from the segment p–p+d to a box centred on the origin with half extents `h`.
/// Along the segment the distance is convex and, between the points where a coordinate crosses a
/// face's plane, a plain quadratic; the least of each piece's minimum is the answer.
float segment_box_distance2(Vec3 p, Vec3 d, Vec3 h) {
  std::array<float, 8> cuts{0.0f, 1.0f};
  int n = 2;
  for (int i = 0; i < 3; ++i)
    if (d[i] != 0)
      for (float face : {-h[i], h[i]})
        if (const float t = (face - p[i]) / d[i]; t > 0 && t < 1) cuts[n++] = t;
  std::sort(cuts.begin(), cuts.begin() + n);
  float best = box_distance2(p, h);
  for (int k = 0; k + 1 < n; ++k) {
    const float t0 = cuts[k], t1 = cuts[k + 1];
    const Vec3 mid = p + d * ((t0 + t1) * 0.5f);
    float slope = 0, curve = 0;  // of the piece's quadratic, halved
    for (int i = 0; i < 3; ++i) {
      const float face = mid[i] < -h[i] ? -h[i] : mid[i] > h[i] ? h[i] : mid[i];
      if (face == mid[i]) continue;  // inside the slab on this axis: no distance along it
      slope += d[i] * (p[i] - face);
      curve += d[i] * d[i];
    }
    const float t = curve > 0 ? std::clamp(-slope / curve, t0, t1) : t0;
    best = std::min(best, box_distance2(p + d * t, h));
  }
  return best;
}

bool rounded_overlaps_box(const Rounded& r, const PlacedShape& box) {
  const Quat to_box = glm::inverse(box.rotation);
  const Vec3 a = to_box * (r.a - box.centre);
  const Vec3 b = to_box * (r.b - box.centre);
  return segment_box_distance2(a, b - a, box.shape.size) < r.radius * r.radius;
}

/// Separating-axis test of two boxes: their faces' normals and the cross products of their edges.
bool boxes_overlap(const PlacedShape& a, const PlacedShape& b) {
  const glm::mat3 ra = glm::mat3_cast(a.rotation), rb = glm::mat3_cast(b.rotation);
  const Vec3 ea = a.shape.size, eb = b.shape.size;
  glm::mat3 r, abs_r;  // b's axes in a's frame: r[i][j] = a_i · b_j
  // Edges nearly parallel give near-zero cross products; the epsilon keeps them from passing as
  // separating axes through rounding.
  constexpr float kParallel = 1e-6f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(ra[i], rb[j]);
      abs_r[i][j] = std::abs(r[i][j]) + kParallel;
    }
  const Vec3 gap = b.centre - a.centre;
  const Vec3 t{glm::dot(gap, ra[0]), glm::dot(gap, ra[1]), glm::dot(gap, ra[2])};
  for (int i = 0; i < 3; ++i)
    if (std::abs(t[i]) >= ea[i] + eb[0] * abs_r[i][0] + eb[1] * abs_r[i][1] + eb[2] * abs_r[i][2]) return false;
  for (int j = 0; j < 3; ++j) {
    const float along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::abs(along) >= ea[0] * abs_r[0][j] + ea[1] * abs_r[1][j] + ea[2] * abs_r[2][j] + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra_ = ea[i1] * abs_r[i2][j] + ea[i2] * abs_r[i1][j];
      const float rb_ = eb[j1] * abs_r[i][j2] + eb[j2] * abs_r[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) >= ra_ + rb_) return false;
    }
  }
  return true;
}

}  // namespace

bool shapes_overlap(const PlacedShape& a, const PlacedShape& b) {
  const bool a_box = a.shape.kind == ShapeKind::kBox, b_box = b.shape.kind == ShapeKind::kBox;
  if (a_box && b_box) return boxes_overlap(a, b);
  if (a_box) return rounded_overlaps_box(rounded(b), a);
  if (b_box) return rounded_overlaps_box(rounded(a), b);
  const Rounded ra = rounded(a), rb = rounded(b);
  const float reach = ra.radius + rb.radius;
  return segment_distance2(ra.a, ra.b, rb.a, rb.b) < reach * reach;
}

}  // namespace iron
