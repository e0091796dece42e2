// Weak references to scene objects and their components: they read as empty once the object is gone.
#pragma once

#include <memory>

namespace iron {

class SceneObject;

/// Shared by an object and every reference to it; cleared when the object is destroyed.
struct LifeToken {
  bool alive = true;
};
using LifeTokenPtr = std::shared_ptr<LifeToken>;

/// A reference that becomes empty when the object holding the target is destroyed.
/// T is SceneObject or a component type.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target, LifeTokenPtr token) : target_(target), token_(std::move(token)) {}

  T* get() const { return token_ && token_->alive ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Ref(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }

 private:
  T* target_ = nullptr;
  LifeTokenPtr token_;
};

using ObjRef = Ref<SceneObject>;

}  // namespace iron
