#include "platform/nav/nav_world.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <future>

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_store.h"
#include "platform/scene.h"

namespace iron {

namespace {
// The crowd walks every slot it has each step, so it starts small and doubles when full.
constexpr int kFirstCrowd = 64;
constexpr int kMaxAgents = 1024;
constexpr float kMaxAgentRadius = 3.0f;
// Moving an agent's object further than this by hand counts as a teleport (metres).
constexpr float kTeleport = 0.05f;
// The crowd plans (steers, separates, moves) once every this many physics steps, over the time
// they cover together; the steps in between show each agent further along the planned move, so
// nothing lags or overshoots. Planning every step cost a fifth of a headless frame and showed
// nothing a player would see.
constexpr int kStepsPerPlan = 2;

template <class T, void (*Free)(T*)>
struct Freed {
  void operator()(T* p) const { Free(p); }
};
using Mesh = std::unique_ptr<dtNavMesh, Freed<dtNavMesh, dtFreeNavMesh>>;
using Query = std::unique_ptr<dtNavMeshQuery, Freed<dtNavMeshQuery, dtFreeNavMeshQuery>>;
using Crowd = std::unique_ptr<dtCrowd, Freed<dtCrowd, dtFreeCrowd>>;

/// What a mesh was made from, and the mesh.
struct Baked {
  NavSoup soup;
  NavBuildSettings settings;
  NavMeshData data;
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
  int steps_into_plan = 0;  // physics steps since the crowd last planned; 0: plan now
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
  void make(NavSoup soup, const NavBuildSettings& s);
  /// Takes the stored mesh of this geometry, if there is one the library accepts.
  bool take_stored(NavSoup& soup, const NavBuildSettings& s, const std::filesystem::path& file);
  /// False when `data` is a mesh the navigation library refuses.
  bool adopt(const NavMeshData& data);
  bool make_crowd(int capacity);
  /// Grows the crowd to hold every live agent, up to its limit; false when that failed.
  bool fit_crowd();
  void join(NavAgent& a);
  void leave(NavAgent& a);
  void push_target(NavAgent& a);
  /// Puts each agent of the crowd where the plan has it `step` steps after it was made.
  void show_plan(int step);
  bool moved_by_hand(const NavAgent& a) const { return glm::distance(a.object().position(), a.placed_) > kTeleport; }
  dtCrowdAgentParams params_of(const NavAgent& a) const;
};

void NavWorld::Impl::make(NavSoup soup, const NavBuildSettings& s) {
  if (!(soup == last.soup && s == last.settings)) {
    NavMeshData data = bake_mesh(soup, s);
    last = {std::move(soup), s, std::move(data)};
  }
  adopt(last.data);
}

bool NavWorld::Impl::take_stored(NavSoup& soup, const NavBuildSettings& s, const std::filesystem::path& file) {
  std::optional<NavMeshData> data = read_stored_mesh(file, geometry_key(soup, s));
  if (!data || !adopt(*data)) return false;
  last = {std::move(soup), s, std::move(*data)};
  return true;
}

bool NavWorld::Impl::adopt(const NavMeshData& data) {
  clear();
  stale = false;
  if (data.empty()) return true;
  // The mesh owns and frees its copy; `data` stays for the next load.
  auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
  if (!copy) return false;
  std::memcpy(copy, data.data(), data.size());
  mesh.reset(dtAllocNavMesh());
  // The mesh only owns the copy once its tile is in; a refused tile is still ours to free.
  if (!mesh || dtStatusFailed(mesh->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
    dtFree(copy);
    mesh.reset();
    return false;
  }
  query.reset(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), 2048)) || !make_crowd(kFirstCrowd)) clear();
  return true;
}

bool NavWorld::Impl::make_crowd(int capacity) {
  for (NavAgent* a : agents) a->crowd_index_ = -1;  // they join the new crowd where they stand
  crowd.reset(dtAllocCrowd());
  crowd_capacity = capacity;
  steps_into_plan = 0;
  if (crowd && crowd->init(capacity, kMaxAgentRadius, mesh.get())) return true;
  crowd.reset();
  return false;
}

bool NavWorld::Impl::fit_crowd() {
  const auto live = std::count_if(agents.begin(), agents.end(), [](NavAgent* a) { return a->is_live(); });
  return live <= crowd_capacity || crowd_capacity >= kMaxAgents ||
         make_crowd(std::min<int>(kMaxAgents, static_cast<int>(std::bit_ceil(static_cast<unsigned>(live)))));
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
  impl_->make(gather_static_geometry(scene), settings);
}

void NavWorld::invalidate() {
  impl_->pending = {};  // waits for a worker still baking the old scene's mesh
  impl_->clear();
  impl_->stale = true;
}

void NavWorld::prepare(Scene& scene, const std::filesystem::path& stored) {
  Impl& w = *impl_;
  invalidate();
  if (w.agents.empty()) return;  // the first agent to join builds it
  NavSoup soup = gather_static_geometry(scene);
  const NavBuildSettings settings;
  const bool same = soup == w.last.soup && settings == w.last.settings;
  if (!same && !stored.empty() && w.take_stored(soup, settings, stored)) return;
  if (!w.background || same) {
    w.make(std::move(soup), settings);
    return;
  }
  w.stale = false;
  w.pending = std::async(std::launch::async, [soup = std::move(soup), settings] {
    NavMeshData data = bake_mesh(soup, settings);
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

void NavWorld::settle() {
  Impl& w = *impl_;
  if (!w.ready() || !w.fit_crowd()) return;
  bool sent = false;
  for (NavAgent* a : w.agents) {
    if (!a->is_live() || a->crowd_index_ >= 0) continue;
    w.join(*a);
    if (a->crowd_index_ < 0) continue;
    w.push_target(*a);
    sent = true;
  }
  if (sent) w.crowd->update(0.0f, nullptr);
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
  if (w.steps_into_plan > 0) {
    w.show_plan(w.steps_into_plan);
    w.steps_into_plan = (w.steps_into_plan + 1) % kStepsPerPlan;
    return;
  }
  if (!w.fit_crowd()) return;
  for (NavAgent* a : w.agents) {
    const bool live = a->is_live();
    if (!live) {
      if (a->crowd_index_ >= 0) w.leave(*a);
      continue;
    }
    if (a->crowd_index_ >= 0 && w.moved_by_hand(*a)) w.leave(*a);
    if (a->crowd_index_ < 0) w.join(*a);
    if (a->crowd_index_ < 0) continue;
    if (a->params_dirty_) {
      const dtCrowdAgentParams p = w.params_of(*a);
      w.crowd->updateAgentParameters(a->crowd_index_, &p);
      a->params_dirty_ = false;
    }
    if (a->target_dirty_) w.push_target(*a);
    const float* from = w.crowd->getAgent(a->crowd_index_)->npos;
    a->plan_from_ = {from[0], from[1], from[2]};
    a->plan_turn_from_ = a->object().rotation();
  }
  w.crowd->update(seconds * kStepsPerPlan, nullptr);
  w.show_plan(0);
  w.steps_into_plan = 1 % kStepsPerPlan;
}

void NavWorld::Impl::show_plan(int step) {
  const float along = static_cast<float>(step + 1) / kStepsPerPlan;
  for (NavAgent* a : agents) {
    // One gone or moved since the plan waits for the next, which takes it out or puts it there.
    if (a->crowd_index_ < 0 || (step > 0 && (!a->is_live() || moved_by_hand(*a)))) continue;
    const dtCrowdAgent* ag = crowd->getAgent(a->crowd_index_);
    const Vec3 to{ag->npos[0], ag->npos[1], ag->npos[2]};
    a->velocity_ = a->stopped_ ? Vec3(0.0f) : Vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
    SceneObject& o = a->object();
    if (!a->stopped_) o.set_position(glm::mix(a->plan_from_, to, along));
    a->placed_ = o.position();
    const Vec3 flat{a->velocity_.x, 0.0f, a->velocity_.z};
    if (a->face_movement && glm::length(flat) > 0.1f)
      o.set_rotation(glm::slerp(a->plan_turn_from_, glm::angleAxis(std::atan2(flat.x, flat.z), kUp), along));
  }
}

}  // namespace iron
