/*
 * Keeps one node's place in the tree, its transform and its components consistent, and passes
 * changes on to the scene and to watchers. Only local transforms are stored; world values are
 * composed from the parent chain on demand. The transform setters call before_move, write, then
 * call moved, so the step's starting pose is caught before it is overwritten. Activity is cached
 * per object, and refresh_hierarchy recomputes it downwards after a change of flag or parent.
 */
#include "platform/scene_object.h"

#include <algorithm>
#include <vector>

#include "platform/component_kind.h"
#include "platform/scene.h"

namespace iron {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

// The token is shared and outlives the object, so whoever still holds it can see that the object
// is gone.
SceneObject::~SceneObject() { token_->alive = false; }

std::string SceneObject::path() const {
  // Walked up iteratively: a path is built for error lines, and a hostile tree must not cost
  // a stack frame per level.
  std::vector<const std::string*> names;
  for (const SceneObject* at = this; at; at = at->parent_) names.push_back(&at->name_);
  std::string joined;
  // Names were gathered from this object up to the root, so they are joined backwards: Timer, HUD
  // gives "HUD/Timer".
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (it != names.rbegin()) joined += '/';
    joined += **it;
  }
  return joined;
}

void SceneObject::set_tag(std::string tag) {
  tag_ = std::move(tag);
  scene_->tree_changed();
}

void SceneObject::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  refresh_hierarchy(parent_ ? parent_->active_in_hierarchy_ : true);
}

void SceneObject::refresh_hierarchy(bool parent_active) {
  // An unregistered object counts as inactive whatever its flags say, so none of its components
  // wake.
  const bool now_active = registered_ && parent_active && active_self_;
  const bool woke = now_active && !active_in_hierarchy_;
  const bool changed = now_active != active_in_hierarchy_;
  active_in_hierarchy_ = now_active;
  if (changed) {
    scene_->tree_changed();
    // Listings are updated before the wake hooks below, so those hooks already run against the new
    // activity.
    for (auto& c : components_) scene_->update_listing(*c);
    report_change();
  }
  if (woke) {
    for (auto& c : components_) {
      // The created hook runs once in a component's life; switching the object off and on again
      // doesn't repeat it. The flag is set before the call, so a nested refresh can't run it
      // twice.
      if (!c->created_) {
        c->created_ = true;
        c->on_created();
      }
      if (!c->started_) scene_->on_became_live(*c);
    }
  }
  for (auto* child : children_) child->refresh_hierarchy(active_in_hierarchy_);
}

void SceneObject::set_parent(SceneObject* parent, bool keep_world) {
  // Read before the parent changes, because both values are composed through the old parent.
  const Vec3 world_position = position();
  const Quat world_rotation = rotation();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keep_world) {
    set_position(world_position);
    set_rotation(world_rotation);
  }
  moved();  // a new parent moves it, or (keeping the world transform) may change its scale
  scene_->tree_changed();
  refresh_hierarchy(parent_ ? parent_->active_in_hierarchy_ : true);
}

SceneObject* SceneObject::child(std::string_view name) const {
  for (auto* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

SceneObject* SceneObject::descendant(std::string_view relative_path, bool include_inactive) const {
  const SceneObject* at = this;
  while (at && !relative_path.empty()) {
    const auto slash = relative_path.find('/');
    at = at->child(relative_path.substr(0, slash));
    // An inactive object anywhere on the path ends the search; a later sibling of the same name
    // isn't tried.
    if (at && !include_inactive && !at->active_in_hierarchy_) at = nullptr;
    relative_path = slash == std::string_view::npos ? std::string_view{} : relative_path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

namespace {

/// The chain's transforms composed from the root down, in one pass: asking each parent for its
/// own would compose the upper levels again for every level below them. `local` gives each level's
/// position and rotation.
template <class Local>
WorldPose compose_chain(const SceneObject& o, Local local) {
  const SceneObject* chain[32];
  int depth = 0;
  for (const SceneObject* at = &o; at && depth < 32; at = at->parent()) chain[depth++] = at;
  // Deeper than the chain holds (no scene of ours is): its top composes the rest the long way.
  const SceneObject& top = *chain[depth - 1];
  WorldPose w;
  if (top.parent()) {
    w = compose_chain(top, local);
  } else {
    const auto [position, rotation] = local(top);
    w = {position, rotation, top.local_scale()};
  }
  // From the level below the top down to the object itself. Position comes first because it needs
  // the parent's rotation and scale, which the next two lines overwrite. With an unrotated parent
  // at x = 10 and scale 2, a local x of 3 gives 10 + 2 * 3 = 16.
  for (int i = depth - 2; i >= 0; --i) {
    const auto [position, rotation] = local(*chain[i]);
    w.position = w.position + w.rotation * (w.scale * position);
    w.rotation = w.rotation * rotation;
    w.scale = w.scale * chain[i]->local_scale();
  }
  return w;
}

WorldPose world_of(const SceneObject& o) {
  return compose_chain(o, [](const SceneObject& at) { return std::pair{at.local_position(), at.local_rotation()}; });
}

}  // namespace

Vec3 SceneObject::position() const { return parent_ ? world_of(*this).position : local_position_; }

Quat SceneObject::rotation() const { return parent_ ? world_of(*this).rotation : local_rotation_; }

Vec3 SceneObject::lossy_scale() const { return parent_ ? world_of(*this).scale : local_scale_; }

void SceneObject::set_position(Vec3 world) {
  if (!parent_) {
    set_local_position(world);
    return;
  }
  const Vec3 scale = parent_->lossy_scale();
  // On an axis with scale 0 every local value lands on the parent's own position, so dividing by 1
  // loses nothing and avoids infinities.
  const Vec3 safe_scale{scale.x == 0 ? 1 : scale.x, scale.y == 0 ? 1 : scale.y, scale.z == 0 ? 1 : scale.z};
  // Undoes compose_chain's step in reverse order: offset, rotation, scale. For an unrotated parent
  // at x = 10 with scale 2, world x = 16 gives (16 - 10) / 2 = 3.
  set_local_position((glm::inverse(parent_->rotation()) * (world - parent_->position())) / safe_scale);
}

void SceneObject::set_rotation(Quat world) {
  set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

void SceneObject::rotate_local(Vec3 euler_degrees) {
  // Multiplying on the right applies the turn in the object's own frame; on the left it would turn
  // about the parent's axes.
  set_local_rotation(local_rotation_ * quat_from_euler_degrees(euler_degrees));
}

WorldPose SceneObject::drawn_pose(float step_fraction) const {
  return compose_chain(*this, [step_fraction](const SceneObject& at) { return at.drawn_local(step_fraction); });
}

std::pair<Vec3, Quat> SceneObject::drawn_local(float step_fraction) const {
  const StepMotion& m = step_motion_;
  // Moved by the game since that step (a teleport, a frame hook's move): drawn where it is now.
  if (m.step == 0 || m.step != scene_->physics_steps() || m.to_position != local_position_ ||
      m.to_rotation != local_rotation_)
    return {local_position_, local_rotation_};
  // A step that went from x = 2 to x = 4 is drawn at 2.5 when step_fraction is 0.25.
  return {glm::mix(m.from_position, m.to_position, step_fraction),
          glm::slerp(m.from_rotation, m.to_rotation, step_fraction)};
}

void SceneObject::before_move() {
  // Later moves in the same step return here, so the from values stay those from before the step's
  // first move.
  if (!scene_->in_physics_step() || step_motion_.step == scene_->physics_steps()) return;
  step_motion_.step = scene_->physics_steps();
  step_motion_.from_position = local_position_;
  step_motion_.from_rotation = local_rotation_;
  scene_->moved_in_step(*this);
}

void SceneObject::end_step_motion() {
  step_motion_.to_position = local_position_;
  step_motion_.to_rotation = local_rotation_;
}

void SceneObject::moved() {
  report_change();
  // Children's local values are unchanged, but their world transforms depend on this one, so their
  // watchers must hear of it too.
  for (auto* child : children_) child->moved();
}

void SceneObject::unwatch(ObjectWatcher& w) { std::erase(watchers_, &w); }

void SceneObject::report_change() {
  for (ObjectWatcher* w : watchers_) w->object_changed(*this);
}

Component& SceneObject::attach(std::unique_ptr<Component> component, const ComponentKind& kind) {
  Component& c = *component;
  c.object_ = this;
  c.kind_ = &kind;
  c.hooks_ = kind.hooks;
  components_.push_back(std::move(component));
  if (registered_) {
    scene_->tree_changed();
    scene_->add_to_hook_lists(c);
    scene_->update_listing(c);
    // On a live object the created hook runs before attach returns, so fields the caller sets
    // afterwards come too late for it. Otherwise refresh_hierarchy runs it when the object first
    // becomes active.
    if (active_in_hierarchy_) {
      c.created_ = true;
      c.on_created();
      scene_->on_became_live(c);
    }
  }
  return c;
}

}  // namespace iron
