// Declaring a component class's scene-settable fields and operations, once, beside the class:
//
//   void door_check::declare(iron::Fields<door_check>& f) {
//     IRON_FIELDS(f, prisoner, Cage);  // scene names are the member names
//     IRON_OPS(f, open);
//     f.field("maxHealth", &door_check::max_health);  // a scene name that differs is written out
//   }
//   IRON_COMPONENT(door_check);
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/component_kind.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace iron {

/// Reads one field value from scene data. Implemented by the scene loader, which reports the file,
/// object and field of anything it can't read. References are resolved after the whole scene (or
/// template) has been built, so they may point forwards.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  virtual void read(int& value) = 0;
  virtual void read(float& value) = 0;
  virtual void read(bool& value) = 0;
  virtual void read(std::string& value) = 0;
  virtual void read(Vec3& value) = 0;
  virtual void read(ObjRef& value) = 0;
  virtual void read(Template& value) = 0;
  virtual void read(Event& value) = 0;
  /// Resolves an object path later and hands the object to `assign`, which returns false when the
  /// object lacks the component kind named `kind_name`.
  virtual void read_component(std::function<bool(SceneObject&)> assign, std::string kind_name) = 0;
  /// Starts reading a list; returns its length.
  virtual std::size_t begin_list() = 0;
  virtual void element(std::size_t index) = 0;
  virtual void end_list() = 0;

  template <class T>
  void read(Ref<T>& value) {
    read_component(
        [&value](SceneObject& o) {
          T* c = o.get<T>();
          if (c) value = c->template ref<T>();
          return c != nullptr;
        },
        kind_for<T>().name);
  }

  template <class V>
  void read(std::vector<V>& values) {
    values.resize(begin_list());
    for (std::size_t i = 0; i < values.size(); ++i) {
      element(i);
      read(values[i]);
    }
    end_list();
  }
};

std::string readable_type_name(const std::type_info& type);

template <class C>
class Fields {
 public:
  using Class = C;
  explicit Fields(ComponentKind& kind) : kind_(kind) {}

  /// A field set from scene data under `name`. `B` may be a base class of C.
  template <class V, class B>
    requires std::is_base_of_v<B, C>
  Fields& field(const char* name, V B::*member) {
    kind_.fields.push_back({name, [member](Component& c, FieldReader& r) {
                              r.read(static_cast<C&>(c).*member);
                            }});
    return *this;
  }

  /// A rule `holds` the component must meet once the scene has set its fields (defaults count):
  /// a scene that breaks it is refused with the object, `field` and `rule`.
  template <class Pred>
    requires std::is_invocable_r_v<bool, Pred, const C&>
  Fields& check(const char* field, const char* rule, Pred holds) {
    kind_.checks.push_back({field, rule, [holds](const Component& c) { return holds(static_cast<const C&>(c)); }});
    return *this;
  }

  template <class B>
    requires std::is_base_of_v<B, C>
  Fields& op(const char* name, void (B::*fn)()) {
    kind_.operations.push_back({name, Argument::Kind::kNone,
                                [fn](Component& c, const Argument&) { (static_cast<C&>(c).*fn)(); }});
    return *this;
  }
  template <class B>
    requires std::is_base_of_v<B, C>
  Fields& op(const char* name, void (B::*fn)(int)) {
    kind_.operations.push_back({name, Argument::Kind::kInt, [fn](Component& c, const Argument& a) {
                                  (static_cast<C&>(c).*fn)(a.number);
                                }});
    return *this;
  }
  template <class B>
    requires std::is_base_of_v<B, C>
  Fields& op(const char* name, void (B::*fn)(const std::string&)) {
    kind_.operations.push_back({name, Argument::Kind::kString, [fn](Component& c, const Argument& a) {
                                  (static_cast<C&>(c).*fn)(a.text);
                                }});
    return *this;
  }

 private:
  ComponentKind& kind_;
};

template <class T>
concept DeclaresFields = requires(Fields<T>& f) { T::declare(f); };

/// The one kind record of class T; registered kinds get their scene name from IRON_COMPONENT.
template <class T>
ComponentKind& kind_for() {
  static ComponentKind kind = [] {
    ComponentKind k;
    k.name = readable_type_name(typeid(T));
    if constexpr (!std::is_abstract_v<T>) {
      k.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
      k.hooks = hooks_of<T>();
      if constexpr (requires { T::kListed; }) k.listed = T::kListed;
      if constexpr (requires { typename T::ListedAs; })
        if constexpr (!std::is_same_v<typename T::ListedAs, T>) k.listed_under = &kind_for<typename T::ListedAs>();
    }
    if constexpr (DeclaresFields<T>) {
      Fields<T> f(k);
      T::declare(f);
    }
    return k;
  }();
  return kind;
}

template <class T>
bool register_component(const char* name) {
  ComponentKind& k = kind_for<T>();
  k.name = name;
  ComponentRegistry::instance().add(&k);
  return true;
}

}  // namespace iron

// Applying a macro to every name of a list: each IRON_EACH_AGAIN step is expanded by one of the
// rescans that the nested IRON_EACH_EXPAND levels force, 256 in all.
#define IRON_EACH_PARENS ()
#define IRON_EACH_EXPAND(...) IRON_EACH_EXPAND4(IRON_EACH_EXPAND4(IRON_EACH_EXPAND4(IRON_EACH_EXPAND4(__VA_ARGS__))))
#define IRON_EACH_EXPAND4(...) IRON_EACH_EXPAND3(IRON_EACH_EXPAND3(IRON_EACH_EXPAND3(IRON_EACH_EXPAND3(__VA_ARGS__))))
#define IRON_EACH_EXPAND3(...) IRON_EACH_EXPAND2(IRON_EACH_EXPAND2(IRON_EACH_EXPAND2(IRON_EACH_EXPAND2(__VA_ARGS__))))
#define IRON_EACH_EXPAND2(...) IRON_EACH_EXPAND1(IRON_EACH_EXPAND1(IRON_EACH_EXPAND1(IRON_EACH_EXPAND1(__VA_ARGS__))))
#define IRON_EACH_EXPAND1(...) __VA_ARGS__
#define IRON_EACH(macro, f, ...) __VA_OPT__(IRON_EACH_EXPAND(IRON_EACH_STEP(macro, f, __VA_ARGS__)))
#define IRON_EACH_STEP(macro, f, name, ...) \
  macro(f, name) __VA_OPT__(IRON_EACH_AGAIN IRON_EACH_PARENS(macro, f, __VA_ARGS__))
#define IRON_EACH_AGAIN() IRON_EACH_STEP

#define IRON_FIELD_NAMED_AS_MEMBER(f, name) .field(#name, &std::remove_cvref_t<decltype(f)>::Class::name)
#define IRON_OP_NAMED_AS_MEMBER(f, name) .op(#name, &std::remove_cvref_t<decltype(f)>::Class::name)

/// Declares scene fields of the class being declared, each under its member's own name:
/// `IRON_FIELDS(f, Players, level);`. Yields `f`, so a differently named field can follow:
/// `IRON_FIELDS(f, health).field("maxHealth", &Kit::max_health);`.
#define IRON_FIELDS(f, ...) f IRON_EACH(IRON_FIELD_NAMED_AS_MEMBER, f, __VA_ARGS__)
/// Declares operations a button or an event may call, each under its member function's name.
#define IRON_OPS(f, ...) f IRON_EACH(IRON_OP_NAMED_AS_MEMBER, f, __VA_ARGS__)

/// Makes a component class known to scene files under its own name. One line, beside the class.
#define IRON_COMPONENT(Class) \
  [[maybe_unused]] static const bool Class##_is_registered = ::iron::register_component<Class>(#Class)
