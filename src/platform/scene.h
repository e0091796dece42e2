// The objects of the running scene: ownership, look-ups, creation from templates, deferred
// destruction, and the per-hook lists the frame loop walks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/event.h"
#include "platform/scene_object.h"
#include "platform/sequence.h"

namespace iron {

class Runtime;

/// The live components of one class, as a range of references.
template <class T>
class LiveList {
 public:
  explicit LiveList(const std::vector<Component*>& items) : items_(&items) {}
  struct iterator {
    std::vector<Component*>::const_iterator at;
    T& operator*() const { return static_cast<T&>(**at); }
    iterator& operator++() {
      ++at;
      return *this;
    }
    bool operator==(const iterator&) const = default;
  };
  iterator begin() const { return {items_->begin()}; }
  iterator end() const { return {items_->end()}; }
  std::size_t size() const { return items_->size(); }
  bool empty() const { return items_->empty(); }

 private:
  const std::vector<Component*>* items_;
};

/// "A/B/C" in `objects` (scene order): the first object named A, active unless `include_inactive`,
/// that has the rest of the path below it.
SceneObject* find_by_path(const std::vector<std::unique_ptr<SceneObject>>& objects, std::string_view path,
                          bool include_inactive);

class Scene {
 public:
  explicit Scene(Runtime& runtime);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  Runtime& runtime() const { return *runtime_; }

  /// A new, active, empty object at the root (or under `parent`), registered at once.
  SceneObject& create(std::string name, SceneObject* parent = nullptr);
  /// Creates a copy of `t` at a world position and rotation, optionally under `parent`.
  SceneObject* instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent = nullptr);

  /// Marks `object` and its descendants for destruction at the end of this frame.
  void destroy(SceneObject& object);
  /// Destroys `object` `delay` seconds of game time from now; a later request never postpones an
  /// earlier one.
  void destroy_after(SceneObject& object, double delay);
  /// Keeps `object` (and so its descendants) when the next scenes load.
  void keep_across_loads(SceneObject& object);

  // Look-ups over active objects, in scene order.
  SceneObject* find(std::string_view name_or_path) const;
  /// The first active object tagged `tag`. Components look their hero or camera up this way every
  /// frame, so each tag's answer is kept until the tree changes.
  SceneObject* find_with_tag(std::string_view tag) const;
  std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const;
  template <class T>
  T* find_component() const {
    for (auto& o : objects_)
      if (o->active_in_hierarchy())
        if (T* t = o->get<T>()) return t;
    return nullptr;
  }
  // Look-ups that include inactive objects (tools, the script console, de-duplication).
  SceneObject* find_any(std::string_view name_or_path) const;
  std::size_t count_named(std::string_view name) const;
  std::size_t count_tagged(std::string_view tag) const;
  /// Every object in scene order, inactive ones included.
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

  SequenceScheduler& sequences() { return sequences_; }

  /// Grows whenever the object tree changes: an object joins or leaves, moves to another parent,
  /// turns active or inactive in the hierarchy, or gains a component. What is worked out from the
  /// tree (the UI's drawing order) is kept until this moves on.
  std::uint64_t tree_version() const { return tree_version_; }
  void tree_changed() { ++tree_version_; }
  /// The scene's one T, made on first use and dropped with the scene: where other layers keep
  /// what they work out from it.
  template <class T>
  T& kept() const {
    static const char key = 0;
    std::shared_ptr<void>& slot = kept_[&key];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  /// The live components of class T (enabled, on an object active in the hierarchy), for the
  /// services that visit every one each frame. T declares `static constexpr bool kListed = true;`;
  /// subclasses of T are in T's list only when T also declares `using ListedAs = T;`. The list
  /// follows creation, enabling, disabling, activation and destruction as they happen, in no
  /// particular order; don't change liveness while walking it.
  template <class T>
  LiveList<T> live() const {
    static_assert(T::kListed, "only kinds that ask for it are listed");
    if constexpr (requires { typename T::ListedAs; })
      static_assert(std::is_same_v<typename T::ListedAs, T>, "this kind is listed with its base");
    static const std::vector<Component*> kNone;
    const auto found = live_.find(&kind_for<T>());
    return LiveList<T>(found != live_.end() ? found->second : kNone);
  }
  /// How many times a listed component of class T has joined or left its live list: an owner that
  /// finds the count unchanged knows none of its T components went live or stopped since it looked.
  template <class T>
  std::uint64_t live_changes() const {
    static_assert(T::kListed, "only kinds that ask for it are listed");
    const auto found = live_changes_.find(&kind_for<T>());
    return found != live_changes_.end() ? found->second : 0;
  }

  /// Physics steps run so far. Between begin_physics_step and end_physics_step every object's first
  /// move keeps where it came from, for drawing it between steps (SceneObject::drawn_pose).
  std::uint64_t physics_steps() const { return physics_steps_; }
  bool in_physics_step() const { return in_physics_step_; }
  void begin_physics_step();
  void end_physics_step();

  // Frame loop support.
  /// Calls the first-frame hook of every live component that hasn't had it, including those that
  /// wake up meanwhile.
  void flush_first_frames();
  void run_physics_hooks();
  void run_frame_hooks();
  void run_after_frame_hooks();
  /// Destroys what was marked and what is due at game time `now`.
  void destroy_due(double now);
  /// Removes every object not kept across loads, at once.
  void clear_for_load();

  // Used by SceneObject and the loader.
  /// Adds a built object tree to the scene's lists and wakes its active components.
  void register_tree(SceneObject& root);
  void take_ownership(std::unique_ptr<SceneObject> object);
  /// `object` moved for the first time in this physics step.
  void moved_in_step(SceneObject& object) { moved_in_step_.push_back(object.ref()); }
  void on_became_live(Component& c);
  void add_to_hook_lists(Component& c);
  /// Puts a listed kind's component in or out of its live list, and marks it in the hook lists,
  /// as its liveness now says.
  void update_listing(Component& c);

 private:
  /// The components that override one hook, in the order they joined. Those of inactive objects
  /// (most of a play scene's) stay in it, in order, with their bit in `live` clear: a pass skips
  /// them 64 at a time without touching them.
  struct HookList {
    std::vector<Component*> components;
    std::vector<std::uint64_t> live;
    void set_live(std::size_t i, bool on);
    void add(Component& c);
  };
  enum Hook { kPhysicsHook, kFrameHook, kAfterFrameHook, kHookKinds };
  void run_hook_list(Hook hook, void (Component::*call)());
  void add_to_hook_list(Hook hook, Component& c);
  void mark_tree(SceneObject& o);
  void remove_marked();
  SceneObject* search_tag(std::string_view tag) const;

  Runtime* runtime_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  HookList hook_lists_[kHookKinds];
  std::vector<Component*> pending_first_frame_;
  std::unordered_map<const ComponentKind*, std::vector<Component*>> live_;
  std::unordered_map<const ComponentKind*, std::uint64_t> live_changes_;
  std::vector<SceneObject*> delayed_;
  SequenceScheduler sequences_;
  bool marked_any_ = false;
  std::uint64_t next_serial_ = 0;
  std::uint64_t tree_version_ = 0;
  std::uint64_t physics_steps_ = 0;
  bool in_physics_step_ = false;
  std::vector<ObjRef> moved_in_step_;
  mutable std::unordered_map<const void*, std::shared_ptr<void>> kept_;
  struct TagLookup {
    std::string tag;
    std::uint64_t version;
    SceneObject* found;
  };
  mutable std::vector<TagLookup> tag_lookups_;
};

}  // namespace iron
