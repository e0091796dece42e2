// The walkable surface of the scene and the crowd of agents moving on it. The mesh is the one
// stored with the scene, or built from the scene's static colliders when a scene loads (or when
// the first agent needs it), and kept for the next load of the same geometry; agents are stepped
// once per physics step.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/math.h"
#include "platform/nav/nav_bake.h"

namespace iron {

class NavAgent;
class Scene;

class NavWorld {
 public:
  NavWorld();
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;
  ~NavWorld();

  /// Rebuilds the mesh from the active, enabled, solid colliders of `scene` whose objects have no
  /// rigid body and no agent (on themselves or a parent). Agents rejoin the new crowd.
  void build(Scene& scene, const NavBuildSettings& settings = {});
  /// Forgets the mesh; the next agent that needs it builds it again.
  void invalidate();
  /// Makes the mesh for a scene just loaded, from its static colliders as they are now, if it has
  /// agents: the mesh stored at `stored` when it was made from the same geometry, else a new one.
  /// Without background builds a new one is made at once; with them a worker makes it while
  /// frames go on, and the agents hold still until it is there (real-time play, where nothing
  /// waits for a frame to be reproduced).
  void prepare(Scene& scene, const std::filesystem::path& stored = {});
  void set_background_builds(bool on);
  bool built() const;
  /// Polygons of the mesh (0 when nothing walkable was found).
  int polygon_count() const;

  /// The nearest point of the mesh within `reach` metres (horizontal) / 4 m (vertical) of `p`.
  std::optional<Vec3> nearest_point(Vec3 p, float reach = 2.0f) const;

  /// Once a loaded scene has started: its live agents join the crowd and their first path
  /// searches are made, no time passing, so the first step of play costs what another does.
  void settle();

  /// Moves every live agent by `seconds` and writes the results to their objects.
  void step(Scene& scene, float seconds);

  // Used by NavAgent.
  void add(NavAgent& agent);
  void remove(NavAgent& agent);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace iron
