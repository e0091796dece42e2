// What the scene loader and the button bindings know of a component class: its name, how to make
// one, its scene-settable fields and the operations a button or an event may call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace iron {

class Component;
class FieldReader;

/// The argument a scene binding passes to an operation.
struct Argument {
  enum class Kind { kNone, kInt, kString } kind = Kind::kNone;
  int number = 0;
  std::string text;
};

struct FieldDecl {
  std::string name;
  std::function<void(Component&, FieldReader&)> read;
};

/// A rule on a component's fields, checked once the scene has set them all (a copy's overrides
/// included); a scene that breaks it is refused.
struct FieldCheck {
  std::string field;
  std::string rule;  ///< what the value must be, for the message ("must be at least 1")
  std::function<bool(const Component&)> holds;
};

struct OperationDecl {
  std::string name;
  Argument::Kind argument = Argument::Kind::kNone;
  std::function<void(Component&, const Argument&)> call;
};

struct ComponentKind {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;  ///< empty for kinds that can't be made from data
  std::uint8_t hooks = 0;
  /// The scene keeps a list of the live components of this kind (see Scene::live): its own, or
  /// that of `listed_under`, a base kind whose list takes its subclasses too.
  bool listed = false;
  const ComponentKind* listed_under = nullptr;
  std::vector<FieldDecl> fields;
  std::vector<FieldCheck> checks;
  std::vector<OperationDecl> operations;

  const FieldDecl* field(std::string_view field_name) const;
  const OperationDecl* operation(std::string_view op_name) const;
};

/// Every component class that scene files may name, keyed by its name.
class ComponentRegistry {
 public:
  static ComponentRegistry& instance();
  void add(ComponentKind* kind);
  const ComponentKind* find(std::string_view name) const;
  std::vector<const ComponentKind*> all() const;

 private:
  std::vector<ComponentKind*> kinds_;
};

}  // namespace iron
