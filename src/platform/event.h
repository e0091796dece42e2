// Operations bound in scene data: button clicks and the game's parameterless events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/component_kind.h"
#include "platform/ref.h"

namespace iron {

/// One binding: call `operation` of `target` with `argument`. A binding whose target has been
/// destroyed does nothing.
struct Listener {
  Ref<Component> target;
  const OperationDecl* operation = nullptr;
  Argument argument;
};

class Event {
 public:
  void add(Listener listener) { listeners_.push_back(std::move(listener)); }
  void invoke() const;
  const std::vector<Listener>& listeners() const { return listeners_; }

 private:
  std::vector<Listener> listeners_;
};

struct TemplateSource;

/// A template object of the scene data, instantiated through Scene::instantiate. Empty when unset.
class Template {
 public:
  Template() = default;
  explicit Template(std::shared_ptr<const TemplateSource> source) : source_(std::move(source)) {}
  explicit operator bool() const { return source_ != nullptr; }
  const TemplateSource& source() const { return *source_; }

 private:
  std::shared_ptr<const TemplateSource> source_;
};

}  // namespace iron
