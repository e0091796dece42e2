/*
 * Owns a scene's objects and settles which of their components get hooks, in what order, and when
 * an object leaves. Each hook has a component list with a bit per entry for liveness, which
 * update_listing keeps in step along with the live lists by kind. The runtime flushes first frames
 * before the hook passes, since a pass skips components that have not started. Destruction only
 * marks objects; destroy_due later removes them in one sweep, so pointers and slots stay good
 * while hooks run.
 */
#include "platform/scene.h"

#include <algorithm>
#include <bit>

#include "platform/runtime.h"
#include "platform/scene_loader.h"

namespace iron {

Scene::Scene(Runtime& runtime) : runtime_(&runtime) {}

Scene::~Scene() {
  for (auto& o : objects_) o->token_->alive = false;
  sequences_.drop_dead();
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
  auto owned = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& o = *owned;
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  }
  // The parent link is already in place because register_tree takes the starting active state from
  // it; `o` stays valid as only the owning pointer moves.
  take_ownership(std::move(owned));
  register_tree(o);
  return o;
}

SceneObject* Scene::instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent) {
  if (!t) return nullptr;
  return instantiate_template(*this, t.source(), position, rotation, parent);
}

void Scene::take_ownership(std::unique_ptr<SceneObject> object) {
  object->serial_ = next_serial_++;
  objects_.push_back(std::move(object));
}

void Scene::HookList::set_live(std::size_t i, bool on) {
  // Component 70 is bit 6 of word 1.
  const std::uint64_t bit = std::uint64_t{1} << (i % 64);
  live[i / 64] = on ? live[i / 64] | bit : live[i / 64] & ~bit;
}

void Scene::HookList::add(Component& c) {
  components.push_back(&c);
  if (live.size() * 64 < components.size()) live.push_back(0);
  set_live(components.size() - 1, c.is_live());
}

void Scene::add_to_hook_list(Hook hook, Component& c) {
  // Read before add, while the list's size is still the index this component will get;
  // update_listing uses the slot to flip the bit without a search.
  c.hook_slots_[hook] = static_cast<std::int32_t>(hook_lists_[hook].components.size());
  hook_lists_[hook].add(c);
}

void Scene::add_to_hook_lists(Component& c) {
  if (c.hooks_ & kHookPhysics) add_to_hook_list(kPhysicsHook, c);
  if (c.hooks_ & kHookFrame) add_to_hook_list(kFrameHook, c);
  if (c.hooks_ & kHookAfterFrame) add_to_hook_list(kAfterFrameHook, c);
}

// Parents are listed before their children, which fixes the order their hooks run in. A root
// without a parent counts as standing under an active one.
void Scene::register_tree(SceneObject& root) {
  struct Walk {
    Scene& scene;
    void operator()(SceneObject& o) {
      o.registered_ = true;
      for (auto& c : o.components_) scene.add_to_hook_lists(*c);
      for (auto* child : o.children_) (*this)(*child);
    }
  };
  Walk{*this}(root);
  tree_changed();
  root.refresh_hierarchy(root.parent_ ? root.parent_->active_in_hierarchy_ : true);
}

// Brings the bits and the live list into line with the component's present state; calling it again
// without a change does nothing. A negative slot means the component is not in that list.
void Scene::update_listing(Component& c) {
  const bool wanted = c.is_live() && c.object_->alive();
  for (int hook = 0; hook < kHookKinds; ++hook)
    if (c.hook_slots_[hook] >= 0) hook_lists_[hook].set_live(c.hook_slots_[hook], wanted);
  if (!c.kind_->listed) return;
  if (wanted == (c.live_slot_ >= 0)) return;
  const ComponentKind* listed = c.kind_->listed_under ? c.kind_->listed_under : c.kind_;
  ++live_changes_[listed];
  std::vector<Component*>& list = live_[listed];
  if (wanted) {
    c.live_slot_ = static_cast<std::int32_t>(list.size());
    list.push_back(&c);
    return;
  }
  // Swap with the last, so leaving costs the same however long the list.
  Component* last = list.back();
  // With A, B, C listed and A leaving, C moves to slot 0 and the list becomes C, B. When c is
  // itself the last, these writes land on c, so its slot must be set to -1 after them.
  list[c.live_slot_] = last;
  last->live_slot_ = c.live_slot_;
  list.pop_back();
  c.live_slot_ = -1;
}

// A component switched off and on again may be queued twice; started_ keeps its first frame from
// running twice.
void Scene::on_became_live(Component& c) { pending_first_frame_.push_back(&c); }

void Scene::begin_physics_step() {
  ++physics_steps_;
  in_physics_step_ = true;
}

void Scene::end_physics_step() {
  in_physics_step_ = false;
  for (const ObjRef& o : moved_in_step_)
    if (o) o->end_step_motion();
  moved_in_step_.clear();
}

void Scene::flush_first_frames() {
  // First-frame hooks may activate further objects; those start in the same flush.
  for (std::size_t i = 0; i < pending_first_frame_.size(); ++i) {
    // Indexed rather than iterated, as a hook may grow the queue and move its storage. An entry
    // skipped here is dropped, so it must become live again to be queued.
    Component* c = pending_first_frame_[i];
    if (c->started_ || c->object_->destroy_pending_ || !c->is_live()) continue;
    c->started_ = true;
    c->on_first_frame();
  }
  pending_first_frame_.clear();
}

void Scene::run_hook_list(Hook hook, void (Component::*call)()) {
  // Components added by a hook join from the next pass; destroyed ones stay listed until the end
  // of the frame, so indices stay valid (the list itself may grow, so it is indexed afresh).
  HookList& list = hook_lists_[hook];
  const std::size_t n = list.components.size();
  for (std::size_t word = 0; word * 64 < n; ++word) {
    std::uint64_t bits = list.live[word];
    while (bits) {
      // Lowest bit first keeps the order of listing. After bit 63 the word is finished, since
      // shifting by 64 is undefined.
      const int bit = std::countr_zero(bits);
      const std::size_t i = word * 64 + bit;
      // With 70 components at the start, one added during the pass sets bit 6 of word 1, index 70,
      // and is left for the next pass.
      if (i >= n) break;
      Component* c = list.components[i];
      if (c->started_ && c->enabled_ && c->object_->active_in_hierarchy_ && !c->object_->destroy_pending_)
        (c->*call)();
      // The hook may have switched later components on or off: this word is read again past it.
      bits = bit == 63 ? 0 : list.live[word] & (~std::uint64_t{0} << (bit + 1));
    }
  }
}

void Scene::run_physics_hooks() { run_hook_list(kPhysicsHook, &Component::on_physics_step); }
void Scene::run_frame_hooks() { run_hook_list(kFrameHook, &Component::on_frame); }
void Scene::run_after_frame_hooks() { run_hook_list(kAfterFrameHook, &Component::on_after_frame); }

void Scene::mark_tree(SceneObject& o) {
  if (o.destroy_pending_) return;
  o.destroy_pending_ = true;
  marked_any_ = true;
  for (auto* c : o.children_) mark_tree(*c);
}

void Scene::destroy(SceneObject& object) { mark_tree(object); }

void Scene::destroy_after(SceneObject& object, double delay) {
  const double at = runtime_->clock().game_time() + std::max(0.0, delay);
  // A negative destroy_at_ means no time is set, so the object is queued once. The earliest time
  // wins: at time 10, delays of 5, 2 and 8 leave it at 12. This test must come before the time is
  // written.
  if (object.destroy_at_ < 0) delayed_.push_back(&object);
  if (object.destroy_at_ < 0 || at < object.destroy_at_) object.destroy_at_ = at;
}

void Scene::keep_across_loads(SceneObject& object) { object.keep_across_loads_ = true; }

void Scene::destroy_due(double now) {
  std::erase_if(delayed_, [&](SceneObject* o) {
    if (o->destroy_pending_) return true;
    // The small slack lets an object due at 12 go at 11.9999995, so rounding in the summed time
    // does not cost it another frame.
    if (o->destroy_at_ > now + 1e-6) return false;
    mark_tree(*o);
    return true;
  });
  if (marked_any_) remove_marked();
}

void Scene::remove_marked() {
  marked_any_ = false;
  tree_changed();
  for (auto& o : objects_)
    if (o->destroy_pending_) {
      // The token goes first, because update_listing takes a component off its live list only once
      // its object is no longer alive. The old hook slots must still be valid here.
      o->token_->alive = false;
      for (auto& c : o->components_) update_listing(*c);
    }
  // Sequences go before their owners' memory does.
  sequences_.drop_dead();
  auto dead = [](Component* c) { return !c->object_->alive(); };
  for (int hook = 0; hook < kHookKinds; ++hook) {
    // Rebuilding closes the gaps, keeps the order and renumbers the slots. It reads each
    // component's object, so it has to precede the freeing below.
    HookList kept;
    for (Component* c : hook_lists_[hook].components) {
      if (dead(c)) continue;
      c->hook_slots_[hook] = static_cast<std::int32_t>(kept.components.size());
      kept.add(*c);
    }
    hook_lists_[hook] = std::move(kept);
  }
  std::erase_if(pending_first_frame_, dead);
  std::erase_if(delayed_, [](SceneObject* o) { return !o->alive(); });
  for (auto& o : objects_) {
    if (o->alive()) continue;
    // Only a surviving parent needs its child list mended; one that is dying takes its list with
    // it.
    if (o->parent_ && o->parent_->alive()) std::erase(o->parent_->children_, o.get());
  }
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o->alive(); });
}

void Scene::clear_for_load() {
  for (auto& o : objects_) {
    bool kept = false;
    // An object stays if it or any ancestor is flagged, so a kept object brings its whole subtree
    // along.
    for (SceneObject* p = o.get(); p; p = p->parent_) kept = kept || p->keep_across_loads_;
    if (!kept) o->destroy_pending_ = true;
  }
  marked_any_ = true;
  remove_marked();
}

SceneObject* find_by_path(const std::vector<std::unique_ptr<SceneObject>>& objects, std::string_view path,
                          bool any) {
  // For "a/b/c" the head is "a", matched against objects at any depth, and "b/c" is looked up
  // below it. If one "a" lacks that path, the next is tried.
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (auto& o : objects) {
    if (o->name() != head || (!any && !o->active_in_hierarchy())) continue;
    if (SceneObject* found = o->descendant(rest, any)) return found;
  }
  return nullptr;
}

SceneObject* Scene::find(std::string_view name_or_path) const {
  return find_by_path(objects_, name_or_path, false);
}

SceneObject* Scene::find_any(std::string_view name_or_path) const {
  return find_by_path(objects_, name_or_path, true);
}

SceneObject* Scene::search_tag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->active_in_hierarchy() && o->tag() == tag) return o.get();
  return nullptr;
}

SceneObject* Scene::find_with_tag(std::string_view tag) const {
  // Any object joining, leaving, switching on or off or tagged anew moves the tree's version.
  for (TagLookup& kept : tag_lookups_)
    if (kept.tag == tag) {
      // A null result is remembered too, so a tag nobody carries is not searched for again until
      // the tree changes.
      if (kept.version != tree_version_) kept = {kept.tag, tree_version_, search_tag(tag)};
      return kept.found;
    }
  tag_lookups_.push_back({std::string(tag), tree_version_, search_tag(tag)});
  return tag_lookups_.back().found;
}

std::vector<SceneObject*> Scene::find_all_with_tag(std::string_view tag) const {
  std::vector<SceneObject*> found;
  for (auto& o : objects_)
    if (o->active_in_hierarchy() && o->tag() == tag) found.push_back(o.get());
  return found;
}

// Unlike the tag searches, both counts include inactive objects, and those marked for destruction
// until they are removed.
std::size_t Scene::count_named(std::string_view name) const {
  return std::count_if(objects_.begin(), objects_.end(), [&](auto& o) { return o->name() == name; });
}

std::size_t Scene::count_tagged(std::string_view tag) const {
  return std::count_if(objects_.begin(), objects_.end(), [&](auto& o) { return o->tag() == tag; });
}

}  // namespace iron
