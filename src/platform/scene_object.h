// A named node of the scene: tag, active flag, place in the hierarchy, transform and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace iron {

struct ComponentKind;
template <class T>
ComponentKind& kind_for();

/// Something that keeps a copy of where an object is and of what in it is live (the physics
/// world), told when that may have changed instead of looking every frame.
class ObjectWatcher {
 public:
  /// The object's world transform (its own or a parent's), its activity in the hierarchy or one
  /// of its components' enabled flags changed. Must not change the scene.
  virtual void object_changed(SceneObject& object) = 0;

 protected:
  ~ObjectWatcher() = default;
};

/// A world transform: where an object is, how it is turned and its scale per axis.
struct WorldPose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  Scene& scene() const { return *scene_; }
  ObjRef ref() { return ObjRef(this, token_); }
  const LifeTokenPtr& token() const { return token_; }
  bool alive() const { return token_->alive; }
  /// Grows with every object the scene takes: orders objects as the scene's list does.
  std::uint64_t serial() const { return serial_; }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  /// Look-ups by tag are kept until the tree changes, so a new tag counts as a change of it.
  void set_tag(std::string tag);
  /// "Parent/Child" names of the chain from the root down to this object.
  std::string path() const;

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  /// Activating an object first wakes its components (created hook) and queues their first frame.
  void set_active(bool active);

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  /// Re-parents this object (nullptr: to the root), keeping its world position and rotation unless
  /// `keep_world` is false (then the local values stay).
  void set_parent(SceneObject* parent, bool keep_world = true);
  /// The first child with this name, or nullptr.
  SceneObject* child(std::string_view name) const;
  /// Follows "Child/Grandchild" down from this object; "" is this object. Inactive objects are
  /// skipped unless `include_inactive`.
  SceneObject* descendant(std::string_view relative_path, bool include_inactive) const;

  // Transform. World values compose the parents' transforms; scale is per axis.
  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_position(Vec3 p) {
    before_move();
    local_position_ = p;
    moved();
  }
  void set_local_rotation(Quat q) {
    before_move();
    local_rotation_ = glm::normalize(q);
    moved();
  }
  void set_local_scale(Vec3 s) {
    before_move();
    local_scale_ = s;
    moved();
  }
  /// All three at once, telling watchers and children once.
  void set_local_transform(Vec3 position, Quat rotation, Vec3 scale) {
    before_move();
    local_position_ = position;
    local_rotation_ = glm::normalize(rotation);
    local_scale_ = scale;
    moved();
  }
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossy_scale() const;
  void set_position(Vec3 world);
  void set_rotation(Quat world);
  /// Where to draw the object this frame (render state; the simulation never reads it). An object
  /// that a physics step moved, and nothing has moved since, is drawn between where that step took
  /// it from and to, `step_fraction` (0 … 1) of the way: the share of a step the clock has run on
  /// past the last one. So motion stepped at 50 Hz is drawn evenly at any frame rate, a step
  /// behind. Parents compose the same way; anything else is drawn where it is.
  WorldPose drawn_pose(float step_fraction) const;
  /// The object's +z axis in world space (unit length).
  Vec3 forward() const { return rotation() * kForward; }
  /// Turns the object by Euler angles (degrees) about its own axes.
  void rotate_local(Vec3 euler_degrees);

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* get() const {
    for (auto& c : components_) {
      // A class that can have no subclasses is known by its kind record, without a type search.
      if constexpr (std::is_final_v<T>) {
        if (&c->kind() == &kind_for<std::remove_cv_t<T>>()) return static_cast<T*>(c.get());
      } else if (auto* t = dynamic_cast<T*>(c.get())) {
        return t;
      }
    }
    return nullptr;
  }
  /// On this object or the nearest parent that has one.
  template <class T>
  T* get_in_parents() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->get<T>()) return t;
    return nullptr;
  }
  /// On this object or its descendants, depth first; inactive descendants only when asked.
  template <class T>
  T* get_in_children(bool include_inactive = false) const {
    if (T* t = get<T>()) return t;
    for (auto* c : children_)
      if (include_inactive || c->active_in_hierarchy_)
        if (T* t = c->get_in_children<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  T& add() {
    auto owned = std::make_unique<T>();
    T& c = *owned;
    attach(std::move(owned), kind_for<T>());
    return c;
  }
  /// Adds a component made from its kind (the scene loader's path).
  Component& attach(std::unique_ptr<Component> component, const ComponentKind& kind);

  // Watchers hear of every change until they stop watching.
  void watch(ObjectWatcher& w) { watchers_.push_back(&w); }
  void unwatch(ObjectWatcher& w);
  /// Tells this object's watchers (not its children's) that something of it changed.
  void report_change();

 private:
  friend class Scene;
  friend class Component;
  void refresh_hierarchy(bool parent_active);
  /// This object and everything below it moved.
  void moved();
  /// Inside a physics step, the first move of an object keeps where the step took it from.
  void before_move();
  /// Where the last physics step this object moved in took its local transform from and to.
  struct StepMotion {
    std::uint64_t step = 0;  // the scene's step count then; 0: never moved by a step
    Vec3 from_position{0.0f}, to_position{0.0f};
    Quat from_rotation = kIdentityRotation, to_rotation = kIdentityRotation;
  };
  /// The step is over: keeps where it took this object to.
  void end_step_motion();
  /// The local position and rotation to draw; see drawn_pose.
  std::pair<Vec3, Quat> drawn_local(float step_fraction) const;

  Scene* scene_;
  LifeTokenPtr token_ = std::make_shared<LifeToken>();
  std::string name_;
  std::string tag_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool registered_ = false;     // part of the scene's lists (templates being checked are not)
  bool keep_across_loads_ = false;
  bool destroy_pending_ = false;
  std::uint64_t serial_ = 0;
  double destroy_at_ = -1.0;    // game time of a delayed destruction, < 0 when none
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Vec3 local_position_{0.0f};
  Quat local_rotation_ = kIdentityRotation;
  Vec3 local_scale_{1.0f};
  StepMotion step_motion_;
  std::vector<ObjectWatcher*> watchers_;  // before the components, which stop watching as they go
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace iron
