/*
 * Finds component kinds by name, and a kind's fields and operations, by linear scans that give
 * null when nothing matches. The registry keeps bare pointers, so a kind must outlive its use
 * there.
 */
#include "platform/component_kind.h"

#include <cstdio>
#include <cstdlib>

namespace iron {

// The result points into `fields`, so adding a field later can leave it dangling.
const FieldDecl* ComponentKind::field(std::string_view field_name) const {
  for (auto& f : fields)
    if (f.name == field_name) return &f;
  return nullptr;
}

const OperationDecl* ComponentKind::operation(std::string_view op_name) const {
  for (auto& o : operations)
    if (o.name == op_name) return &o;
  return nullptr;
}

ComponentRegistry& ComponentRegistry::instance() {
  // Built at the first call, so it is ready even for a kind added during static initialisation.
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::add(ComponentKind* kind) {
  if (find(kind->name)) {
    // Two classes under one scene name would make scene files ambiguous; refuse at start-up.
    std::fprintf(stderr, "component kind '%s' registered twice\n", kind->name.c_str());
    std::abort();
  }
  kinds_.push_back(kind);
}

const ComponentKind* ComponentRegistry::find(std::string_view name) const {
  for (auto* k : kinds_)
    if (k->name == name) return k;
  return nullptr;
}

std::vector<const ComponentKind*> ComponentRegistry::all() const { return {kinds_.begin(), kinds_.end()}; }

}  // namespace iron
