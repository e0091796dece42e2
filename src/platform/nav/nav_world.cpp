#include "platform/nav/nav_world.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>

#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/scene.h"

namespace iron {

namespace {
// The crowd walks every slot it has each step, so it starts small and doubles when full.
constexpr int kFirstCrowd = 64;
constexpr int kMaxAgents = 1024;
constexpr float kMaxAgentRadius = 3.0f;
constexpr unsigned short kWalkable = 1;  // the one polygon flag the filter lets through
// Moving an agent's object further than this by hand counts as a teleport (metres).
constexpr float kTeleport = 0.05f;

template <class T, void (*Free)(T*)>
struct Freed {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freed<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, Freed<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freed<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freed<rcPolyMesh, rcFreePolyMesh>>;
using Detail = std::unique_ptr<rcPolyMeshDetail, Freed<rcPolyMeshDetail, rcFreePolyMeshDetail>>;
using Mesh = std::unique_ptr<dtNavMesh, Freed<dtNavMesh, dtFreeNavMesh>>;
using Query = std::unique_ptr<dtNavMeshQuery, Freed<dtNavMeshQuery, dtFreeNavMeshQuery>>;
using Crowd = std::unique_ptr<dtCrowd, Freed<dtCrowd, dtFreeCrowd>>;

/// Triangles of the static geometry, as Recast wants them.
struct Soup {
  std::vector<float> verts;
  std::vector<int> tris;
  Vec3 lo{std::numeric_limits<float>::max()};
  Vec3 hi{std::numeric_limits<float>::lowest()};
  bool operator==(const Soup&) const = default;

  void add_box(const SceneObject& o, Vec3 center, Vec3 half) {
    const int base = static_cast<int>(verts.size() / 3);
    const Quat r = o.rotation();
    const Vec3 p = o.position();
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
      const Vec3 w = p + r * (center + corner);
      verts.insert(verts.end(), {w.x, w.y, w.z});
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    // Two triangles per face, wound so that Recast sees the top face facing up (walkable).
    static constexpr std::array<std::array<int, 4>, 6> kFaces{{
        {0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}}};
    for (auto& f : kFaces) tris.insert(tris.end(), {base + f[0], base + f[2], base + f[1], base + f[0],
                                                    base + f[3], base + f[2]});
  }
};

/// Box half extents standing in for a collider's shape.
Vec3 half_extents(const ScaledShape& s) {
  switch (s.kind) {
    case ShapeKind::kBox:
      return s.size;
    case ShapeKind::kSphere:
      return Vec3(s.size.x);
    case ShapeKind::kCapsule:
      break;
  }
  return {s.size.x, s.size.y * 0.5f, s.size.x};
}

Soup gather(const Scene& scene) {
  Soup soup;
  for (auto& o : scene.objects()) {
    if (!o->active_in_hierarchy() || o->get<RigidBody>() || o->get_in_parents<NavAgent>()) continue;
    for (auto& c : o->components()) {
      auto* col = dynamic_cast<Collider*>(c.get());
      if (!col || !col->enabled() || col->trigger) continue;
      const Vec3 scale = glm::abs(o->lossy_scale());
      soup.add_box(*o, col->center * o->lossy_scale(), half_extents(col->scaled_shape(scale)));
    }
  }
  return soup;
}

/// The mesh's tile data as the navigation library serialises it; empty when nothing is walkable.
using MeshData = std::vector<unsigned char>;
MeshData bake(const Soup& soup, const NavBuildSettings& s);

/// What a mesh was made from, and the mesh.
struct Baked {
  Soup soup;
  NavBuildSettings settings;
  MeshData data;
};
}  // namespace

struct NavWorld::Impl {
  Mesh mesh;
  Query query;
  Crowd crowd;
  std::vector<NavAgent*> agents;
  bool stale = true;  // no mesh for the current scene yet
  bool background = false;
  int crowd_capacity = 0;
  std::future<Baked> pending;  // a mesh being made on a worker
  Baked last;                  // the mesh last made, for the next load of the same geometry

  bool ready() const { return crowd != nullptr; }
  void clear() {
    for (NavAgent* a : agents) a->crowd_index_ = -1;
    crowd.reset();
    query.reset();
    mesh.reset();
  }
  /// Bakes unless the geometry is the same as last time.
  void make(Soup soup, const NavBuildSettings& s);
  void adopt(const MeshData& data);
  bool make_crowd(int capacity);
  void join(NavAgent& a);
  void leave(NavAgent& a);
  void push_target(NavAgent& a);
  dtCrowdAgentParams params_of(const NavAgent& a) const;
};

namespace {
MeshData bake(const Soup& soup, const NavBuildSettings& s) {
  if (soup.tris.empty()) return {};
  rcConfig cfg{};
  cfg.cs = s.cell_size;
  cfg.ch = s.cell_height;
  cfg.walkableSlopeAngle = s.max_slope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.max_climb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  const Vec3 lo = glm::max(soup.lo, Vec3(-s.half_extent, soup.lo.y, -s.half_extent));
  const Vec3 hi = glm::min(soup.hi, Vec3(s.half_extent, soup.hi.y + s.agent_height, s.half_extent));
  if (lo.x >= hi.x || lo.z >= hi.z) return {};
  rcVcopy(cfg.bmin, &lo.x);
  rcVcopy(cfg.bmax, &hi.x);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  const int nverts = static_cast<int>(soup.verts.size() / 3);
  const int ntris = static_cast<int>(soup.tris.size() / 3);
  Heightfield hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return {};
  std::vector<unsigned char> areas(ntris, 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), nverts, soup.tris.data(), ntris,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, soup.tris.data(), areas.data(), ntris, *hf,
                            cfg.walkableClimb))
    return {};
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
  Compact chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return {};
  hf.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
  // Monotone partitioning: no distance field, fastest for a street grid of open rectangles.
  if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return {};
  Contours cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return {};
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return {};
  Detail dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return {};
  if (pmesh->npolys == 0) return {};
  for (int i = 0; i < pmesh->npolys; ++i)
    if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = kWalkable;

  dtNavMeshCreateParams p{};
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes;
  p.detailVerts = dmesh->verts;
  p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris;
  p.detailTriCount = dmesh->ntris;
  p.walkableHeight = s.agent_height;
  p.walkableRadius = s.agent_radius;
  p.walkableClimb = s.max_climb;
  rcVcopy(p.bmin, pmesh->bmin);
  rcVcopy(p.bmax, pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return {};
  MeshData out(data, data + size);
  dtFree(data);
  return out;
}
}  // namespace

void NavWorld::Impl::make(Soup soup, const NavBuildSettings& s) {
  if (!(soup == last.soup && s == last.settings)) {
    MeshData data = bake(soup, s);
    last = {std::move(soup), s, std::move(data)};
  }
  adopt(last.data);
}

void NavWorld::Impl::adopt(const MeshData& data) {
  clear();
  stale = false;
  if (data.empty()) return;
  // The mesh owns and frees its copy; `data` stays for the next load.
  auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
  if (!copy) return;
  std::memcpy(copy, data.data(), data.size());
  mesh.reset(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
    if (!mesh) dtFree(copy);
    mesh.reset();
    return;
  }
  query.reset(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), 2048)) || !make_crowd(kFirstCrowd)) clear();
}

bool NavWorld::Impl::make_crowd(int capacity) {
  for (NavAgent* a : agents) a->crowd_index_ = -1;  // they join the new crowd where they stand
  crowd.reset(dtAllocCrowd());
  crowd_capacity = capacity;
  if (crowd && crowd->init(capacity, kMaxAgentRadius, mesh.get())) return true;
  crowd.reset();
  return false;
}

dtCrowdAgentParams NavWorld::Impl::params_of(const NavAgent& a) const {
  dtCrowdAgentParams p{};
  p.radius = std::min(a.radius, kMaxAgentRadius);
  p.height = a.height;
  p.maxAcceleration = a.acceleration;
  p.maxSpeed = std::max(0.0f, a.speed);
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  // Separation keeps agents apart; velocity-sampling avoidance would cost more than all the game's
  // components together, for traffic that rarely meets.
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 1;
  p.separationWeight = 2.0f;
  return p;
}

void NavWorld::Impl::join(NavAgent& a) {
  const Vec3 pos = a.object().position();
  const dtCrowdAgentParams p = params_of(a);
  a.crowd_index_ = crowd->addAgent(&pos.x, &p);
  if (a.crowd_index_ < 0) return;
  a.placed_ = pos;
  a.params_dirty_ = false;
  a.target_dirty_ = true;
}

void NavWorld::Impl::leave(NavAgent& a) {
  if (a.crowd_index_ >= 0 && crowd) crowd->removeAgent(a.crowd_index_);
  a.crowd_index_ = -1;
  a.velocity_ = Vec3(0.0f);
}

void NavWorld::Impl::push_target(NavAgent& a) {
  a.target_dirty_ = false;
  const int i = a.crowd_index_;
  if (a.stopped_ || !a.destination_) {
    crowd->resetMoveTarget(i);
    // Halt on the spot instead of coasting to rest.
    dtCrowdAgent* ag = crowd->getEditableAgent(i);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    return;
  }
  const float extents[3] = {4.0f, 8.0f, 4.0f};
  dtPolyRef ref = 0;
  float nearest[3];
  query->findNearestPoly(&a.destination_->x, extents, crowd->getFilter(0), &ref, nearest);
  if (ref) crowd->requestMoveTarget(i, ref, nearest);
  else crowd->resetMoveTarget(i);
}

NavWorld::NavWorld() : impl_(std::make_unique<Impl>()) {}
NavWorld::~NavWorld() {
  for (NavAgent* a : impl_->agents) a->registered_ = false;
}

void NavWorld::build(Scene& scene, const NavBuildSettings& settings) {
  impl_->pending = {};
  impl_->make(gather(scene), settings);
}

void NavWorld::invalidate() {
  impl_->pending = {};  // waits for a worker still baking the old scene's mesh
  impl_->clear();
  impl_->stale = true;
}

void NavWorld::prepare(Scene& scene) {
  Impl& w = *impl_;
  invalidate();
  if (w.agents.empty()) return;  // the first agent to join builds it
  Soup soup = gather(scene);
  const NavBuildSettings settings;
  if (!w.background || (soup == w.last.soup && settings == w.last.settings)) {
    w.make(std::move(soup), settings);
    return;
  }
  w.stale = false;
  w.pending = std::async(std::launch::async, [soup = std::move(soup), settings] {
    MeshData data = bake(soup, settings);
    return Baked{soup, settings, std::move(data)};
  });
}

void NavWorld::set_background_builds(bool on) { impl_->background = on; }

bool NavWorld::built() const { return impl_->ready(); }

int NavWorld::polygon_count() const {
  if (!impl_->mesh) return 0;
  const dtNavMesh& m = *impl_->mesh;
  int n = 0;
  for (int i = 0; i < m.getMaxTiles(); ++i)
    if (const dtMeshTile* t = m.getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

std::optional<Vec3> NavWorld::nearest_point(Vec3 p, float reach) const {
  if (!impl_->ready()) return std::nullopt;
  const float extents[3] = {reach, 4.0f, reach};
  dtPolyRef ref = 0;
  Vec3 out{0.0f};
  impl_->query->findNearestPoly(&p.x, extents, impl_->crowd->getFilter(0), &ref, &out.x);
  if (!ref) return std::nullopt;
  return out;
}

void NavWorld::add(NavAgent& agent) {
  agent.registered_ = true;
  impl_->agents.push_back(&agent);
}

void NavWorld::remove(NavAgent& agent) {
  impl_->leave(agent);
  agent.registered_ = false;
  std::erase(impl_->agents, &agent);
}

void NavWorld::step(Scene& scene, float seconds) {
  Impl& w = *impl_;
  if (w.agents.empty()) return;
  if (w.pending.valid()) {
    if (w.pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;  // agents hold still
    w.last = w.pending.get();
    w.adopt(w.last.data);
  }
  if (w.stale) build(scene);
  if (!w.ready()) return;
  const auto live = std::count_if(w.agents.begin(), w.agents.end(), [](NavAgent* a) { return a->is_live(); });
  if (live > w.crowd_capacity && w.crowd_capacity < kMaxAgents &&
      !w.make_crowd(std::min<int>(kMaxAgents, static_cast<int>(std::bit_ceil(static_cast<unsigned>(live))))))
    return;
  for (NavAgent* a : w.agents) {
    const bool live = a->is_live();
    if (!live) {
      if (a->crowd_index_ >= 0) w.leave(*a);
      continue;
    }
    if (a->crowd_index_ >= 0 && glm::distance(a->object().position(), a->placed_) > kTeleport) w.leave(*a);
    if (a->crowd_index_ < 0) w.join(*a);
    if (a->crowd_index_ < 0) continue;
    if (a->params_dirty_) {
      const dtCrowdAgentParams p = w.params_of(*a);
      w.crowd->updateAgentParameters(a->crowd_index_, &p);
      a->params_dirty_ = false;
    }
    if (a->target_dirty_) w.push_target(*a);
  }
  w.crowd->update(seconds, nullptr);
  for (NavAgent* a : w.agents) {
    if (a->crowd_index_ < 0) continue;
    const dtCrowdAgent* ag = w.crowd->getAgent(a->crowd_index_);
    const Vec3 pos{ag->npos[0], ag->npos[1], ag->npos[2]};
    a->velocity_ = {ag->vel[0], ag->vel[1], ag->vel[2]};
    if (a->stopped_) a->velocity_ = Vec3(0.0f);
    SceneObject& o = a->object();
    if (!a->stopped_) o.set_position(pos);
    a->placed_ = o.position();
    const Vec3 flat{a->velocity_.x, 0.0f, a->velocity_.z};
    if (a->face_movement && glm::length(flat) > 0.1f)
      o.set_rotation(glm::angleAxis(std::atan2(flat.x, flat.z), kUp));
  }
}

}  // namespace iron
