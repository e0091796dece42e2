// The base of every behaviour attached to a scene object, and the hooks the frame loop calls.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/ref.h"
#include "platform/sequence.h"

namespace iron {

class Collider;
class Runtime;
class Scene;
class SceneObject;
struct ComponentKind;

/// Which hooks a component class overrides; the scene keeps one list per hook so a frame only
/// visits components that do something in it.
enum HookMask : std::uint8_t {
  kHookPhysics = 1 << 0,
  kHookFrame = 1 << 1,
  kHookAfterFrame = 1 << 2,
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject& object() const { return *object_; }
  Scene& scene() const;
  Runtime& runtime() const;
  const ComponentKind& kind() const { return *kind_; }

  /// A disabled component gets no hooks; for widgets it also means "not drawn". Enabling one that
  /// has not started yet gives it its first-frame hook in this frame.
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  /// Enabled and on an object that is active in the hierarchy.
  bool is_live() const;

  /// Runs `sequence` now up to its first wait; it ends when this component's object is destroyed.
  void start_sequence(Sequence sequence);

  template <class T = Component>
  Ref<T> ref() {
    return Ref<T>(static_cast<T*>(this), token());
  }

  // Hooks, called on live components only.
  /// Once, when the object is first active in the hierarchy (at load, creation or activation).
  virtual void on_created() {}
  /// Once, before the first physics step or frame in which the component is live.
  virtual void on_first_frame() {}
  /// Every fixed physics step (0.02 s of scaled time), before the physics world steps.
  virtual void on_physics_step() {}
  /// Every frame.
  virtual void on_frame() {}
  /// Every frame after all other per-frame work and the timed sequences.
  virtual void on_after_frame() {}
  /// Another collider started, kept on or stopped touching a trigger of this object (or this
  /// object's collider touches a trigger of another).
  virtual void on_trigger_enter(Collider& /*other*/) {}
  virtual void on_trigger_stay(Collider& /*other*/) {}
  virtual void on_trigger_exit(Collider& /*other*/) {}
  /// A pointer went down (true) or up (false) on this UI object.
  virtual void on_press(bool /*down*/) {}

 private:
  friend class SceneObject;
  friend class Scene;
  const LifeTokenPtr& token() const;

  SceneObject* object_ = nullptr;
  const ComponentKind* kind_ = nullptr;
  std::uint8_t hooks_ = 0;
  std::int32_t live_slot_ = -1;  // index in the scene's live list of its kind, -1 when not in it
  std::int32_t hook_slots_[3] = {-1, -1, -1};  // index in the scene's list of each hook, -1 when not in it
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
};

/// The hooks a class overrides, worked out from its member function types at compile time.
template <class T>
constexpr std::uint8_t hooks_of() {
  std::uint8_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::on_physics_step), void (Component::*)()>) m |= kHookPhysics;
  if constexpr (!std::is_same_v<decltype(&T::on_frame), void (Component::*)()>) m |= kHookFrame;
  if constexpr (!std::is_same_v<decltype(&T::on_after_frame), void (Component::*)()>) m |= kHookAfterFrame;
  return m;
}

}  // namespace iron
