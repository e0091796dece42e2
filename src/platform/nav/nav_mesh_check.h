// The navigation library trusts the mesh data it is given: an index out of range in a stored
// file is a crash in the middle of play. This checks a stored mesh before the library sees it.
#pragma once

#include "platform/nav/nav_bake.h"

namespace iron {

/// True when `data` is one tile of the layout bake_mesh() makes: the library's magic and version,
/// sizes that add up to the data's length, vertex, neighbour, detail and tree indices within their
/// arrays, finite coordinates and bounds, and no off-mesh links (the bake makes none).
bool is_sound_mesh(const NavMeshData& data);

}  // namespace iron
