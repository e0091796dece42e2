/*
 * Turns scene JSON into objects of a Scene, for a whole file at load or for one template copy
 * during play. A load parses, counts, builds, resolves references, tries out each template, and
 * hands the objects over last. A reference may name an object that isn't built yet, so
 * JsonFieldReader only checks it and queues it in the Builder, and resolve() assigns it once the
 * trees stand. New objects belong to the Builder until hand_over, so an error thrown earlier drops
 * them with it. A copy made in play skips the counting and the strict checks.
 */
#include "platform/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/component_kind.h"
#include "platform/fields.h"
#include "platform/game_file.h"
#include "platform/scene.h"
#include "platform/scene_census.h"

namespace iron {

using json = nlohmann::json;

// What a Template field holds on to. It shares the JSON rather than one body, because a body may
// name other templates of the same file, and the shared pointer keeps them readable long after the
// load has returned.
struct TemplateSource {
  std::string file;
  std::string name;
  std::shared_ptr<const json> templates;  // the file's whole "templates" object
};

namespace {

// Counts templates inside templates, not children: build() passes its depth on to children
// unchanged and adds one only for a "template" key. A scene object's template starts at 1, so 16
// may nest there; instantiate_template starts at 0.
constexpr int kMaxTemplateDepth = 16;

/// Objects by name, each name's in the order of the lists they were added from: finds a path as
/// find_by_path would over those lists one after another (inactive objects included), with one
/// look-up where a search walks every object. A scene load resolves about as many references as
/// it has objects, so searching took time growing with the square of the scene.
class ObjectIndex {
 public:
  // Lists added first win among equal paths. The keys point into the objects' own names, so an
  // indexed object must be neither renamed nor destroyed while the index is in use.
  void add(const std::vector<std::unique_ptr<SceneObject>>& objects) {
    for (auto& o : objects) by_name_[o->name()].push_back(o.get());
  }
  // "Door/Handle" splits into "Door", looked up in the map, and "Handle", searched below each
  // match. Without a slash the whole path is the name and the rest is empty.
  SceneObject* find(std::string_view path) const {
    const auto slash = path.find('/');
    const auto named = by_name_.find(path.substr(0, slash));
    if (named == by_name_.end()) return nullptr;
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // The first object of that name may lack the rest of the path while a later one has it, so
    // each is tried in turn.
    for (SceneObject* o : named->second)
      if (SceneObject* found = o->descendant(rest, true)) return found;
    return nullptr;
  }

 private:
  std::unordered_map<std::string_view, std::vector<SceneObject*>> by_name_;  // views of the objects' names
};

/// Builds object trees from scene data, then resolves their references in a second pass.
class Builder {
 public:
  // `strict` decides what a reference that can't be resolved does: it fails the load when true and
  // leaves the field as it was when false. Malformed data throws either way.
  Builder(Scene& scene, std::string file, std::shared_ptr<const json> templates, bool strict)
      : scene_(scene), file_(std::move(file)), templates_(std::move(templates)), strict_(strict) {}

  /// Builds one object entry (and its subtree) under `parent`; the objects go to built().
  SceneObject& build(const json& entry, SceneObject* parent, int depth = 0);
  /// Builds a copy of a named template; the copy's references are looked up in it first.
  SceneObject& build_template(const std::string& name, SceneObject* parent, const std::string& where, int depth);
  /// Resolves every reference read so far, then (strict) checks the field rules of what was built.
  void resolve();
  /// Looks references up in an index of the scene and of what was built, made now: for a whole
  /// scene's references. Without it each one searches (a copy made in play has few).
  const ObjectIndex& index_lookups();

  std::vector<std::unique_ptr<SceneObject>>& built() { return built_; }
  [[noreturn]] void fail(const std::string& where, const std::string& message) const {
    throw SceneError(file_ + ": " + where + ": " + message);
  }

  // One reference waiting for resolve(). `assign` usually holds a C++ reference to the component's
  // field, so the component must stay alive and in place until then. It returns false when the
  // object found lacks what the field needs.
  struct Deferred {
    std::string path;
    SceneObject* instance_root;  // set inside a template copy
    std::function<bool(SceneObject&)> assign;
    std::string where;
    std::string wanted;  // what `assign` needs, for the message
  };
  void defer(Deferred d) { deferred_.push_back(std::move(d)); }
  Template template_named(const std::string& name, const std::string& where) const;
  SceneObject* instance_root() const { return instance_root_; }
  /// Objects built elsewhere that references may also point at (the scene a template is checked against).
  void also_search(const ObjectIndex* objects) { also_ = objects; }

 private:
  void apply_common(SceneObject& o, const json& entry, const std::string& where);
  void add_components(SceneObject& o, const json& list, const std::string& where);
  void set_fields(Component& c, const ComponentKind& kind, const json& values, const std::string& where);
  void set_in_copy(SceneObject& copy, const json& set, const std::string& where);
  SceneObject* lookup(const std::string& path, SceneObject* instance_root) const;

  Scene& scene_;
  std::string file_;
  std::shared_ptr<const json> templates_;
  bool strict_;
  // Root of the template copy being built, null outside one. Each Deferred records it when read,
  // since it has changed by the time resolve() runs.
  SceneObject* instance_root_ = nullptr;
  // Parents come before their children here, as each object is added before its children are
  // built.
  std::vector<std::unique_ptr<SceneObject>> built_;
  std::vector<Deferred> deferred_;
  // Empty until index_lookups() is called; lookup() then searches the scene and built_ instead.
  std::optional<ObjectIndex> index_;
  const ObjectIndex* also_ = nullptr;
};

// Reads the JSON value of one field. The top of `stack_` is the value in hand, `lists_` holds the
// stack height at which each open list began, and `indices_` the current position in each, used
// for error labels. A reader lives only while its field is read, so queued work must copy what it
// needs from it.
class JsonFieldReader final : public FieldReader {
 public:
  JsonFieldReader(Builder& builder, const json& value, std::string where)
      : builder_(builder), where_(std::move(where)) {
    stack_.push_back(&value);
  }

  void read(int& v) override {
    // The parser stores 2.0 as a floating-point number, so it is refused here even though it is
    // whole.
    if (!top().is_number_integer()) fail("expected an integer");
    if (!int32_of(top(), v)) fail("integer out of range");
  }
  void read(float& v) override {
    if (!top().is_number()) fail("expected a number");
    if (!float_of(top(), v)) fail("number out of range");
  }
  void read(bool& v) override {
    if (!top().is_boolean()) fail("expected true or false");
    v = top().get<bool>();
  }
  void read(std::string& v) override {
    if (!top().is_string()) fail("expected a text");
    v = top().get<std::string>();
  }
  void read(Vec3& v) override { v = read_vec3(top(), [&](const std::string& m) { fail(m); }); }
  // The field is only written in resolve(). A null queues nothing and leaves the field's present
  // value.
  void read(ObjRef& v) override {
    defer_path([&v](SceneObject& o) {
      v = o.ref();
      return true;
    }, "an object");
  }
  void read(Template& v) override {
    if (top().is_null()) return;
    if (!top().is_string()) fail("expected a template name or null");
    v = builder_.template_named(top().get<std::string>(), label());
  }
  void read(Event& v) override;
  void read_component(std::function<bool(SceneObject&)> assign, std::string kind_name) override {
    defer_path(std::move(assign), kind_name + " component");
  }
  std::size_t begin_list() override {
    if (!top().is_array()) fail("expected a list");
    lists_.push_back(stack_.size());
    return top().size();
  }
  // Cuts the stack back to the list itself, dropping the previous element, then pushes the new
  // one. For [[1,2],[3]], element(1), begin_list() and element(0) leave the value 3 on top and the
  // label ending in "[1][0]".
  void element(std::size_t index) override {
    stack_.resize(lists_.back());
    indices_.resize(lists_.size() - 1);
    indices_.push_back(index);
    stack_.push_back(&(*stack_.back())[index]);
  }
  // Makes the enclosing element the current value again and forgets this list's index, so later
  // errors carry the outer position. Each begin_list() needs its own end_list().
  void end_list() override {
    stack_.resize(lists_.back());
    lists_.pop_back();
    indices_.resize(lists_.size());
  }

  // `on_error` must not return: the code after it goes on to read three numbers. The callbacks
  // passed in this code throw through Builder::fail.
  template <class OnError>
  static Vec3 read_vec3(const json& j, OnError&& on_error) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
      on_error("expected [x, y, z]");
    Vec3 v;
    if (!float_of(j[0], v.x) || !float_of(j[1], v.y) || !float_of(j[2], v.z)) on_error("number out of range");
    return v;
  }

  /// A JSON integer as a 32-bit one; false when it does not fit (also beyond 64 bits signed).
  static bool int32_of(const json& j, int& v) {
    // Values stored as unsigned are tested as unsigned, because a signed read could wrap into
    // range: 18446744073709551615 would become -1 and pass.
    if (j.is_number_unsigned() ? !std::in_range<int>(j.get<std::uint64_t>()) : !std::in_range<int>(j.get<std::int64_t>()))
      return false;
    v = j.is_number_unsigned() ? static_cast<int>(j.get<std::uint64_t>()) : static_cast<int>(j.get<std::int64_t>());
    return true;
  }
  /// A JSON number as a float; false when the float would be infinite.
  static bool float_of(const json& j, float& v) {
    const double d = j.get<double>();
    // Tested before the cast, since converting a double beyond the float range is undefined. 1e39
    // is refused, and the negated comparison refuses a NaN as well.
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) return false;
    v = static_cast<float>(d);
    return true;
  }

 private:
  const json& top() const { return *stack_.back(); }
  std::string label() const {
    std::string s = where_;
    for (auto i : indices_) s += "[" + std::to_string(i) + "]";
    return s;
  }
  [[noreturn]] void fail(const std::string& message) const { builder_.fail(label(), message); }
  // Takes the instance root and the label now: when resolve() runs, the builder has left this copy
  // and the reader is gone.
  void defer_path(std::function<bool(SceneObject&)> assign, std::string wanted) {
    if (top().is_null()) return;
    if (!top().is_string()) fail("expected an object path or null");
    builder_.defer({top().get<std::string>(), builder_.instance_root(), std::move(assign), label(), std::move(wanted)});
  }

  Builder& builder_;
  std::string where_;
  std::vector<const json*> stack_;
  std::vector<std::size_t> lists_;
  std::vector<std::size_t> indices_;
};

// Each binding is checked here but joins the event only in resolve(), which keeps the list's
// order. Without strict, a binding whose target or operation isn't found is left out.
void JsonFieldReader::read(Event& v) {
  const std::size_t n = begin_list();
  for (std::size_t i = 0; i < n; ++i) {
    element(i);
    const json& b = top();
    if (!b.is_object() || !b.contains("target") || !b["target"].is_string() || !b.contains("call") ||
        !b["call"].is_string())
      fail("a binding needs \"target\" and \"call\"");
    Argument arg;
    if (b.contains("arg")) {
      if (b["arg"].is_number_integer()) {
        arg.kind = Argument::Kind::kInt;
        if (!int32_of(b["arg"], arg.number)) fail("\"arg\" out of range");
      } else if (b["arg"].is_string()) {
        arg.kind = Argument::Kind::kString;
        arg.text = b["arg"].get<std::string>();
      } else {
        fail("\"arg\" must be an integer or a text");
      }
    }
    const std::string call = b["call"].get<std::string>();
    // Tested first because value() throws a json type error on a member of another type, and that
    // error wouldn't name the field.
    if (b.contains("component") && !b["component"].is_string()) fail("\"component\" must be a component kind");
    const std::string component = b.value("component", "");
    const std::string where = label();
    // The lambda outlives this reader, so it captures the builder by pointer and copies the
    // strings and the argument.
    Builder* builder = &builder_;
    builder_.defer({b["target"].get<std::string>(), builder_.instance_root(),
                    [&v, call, component, arg, where, builder](SceneObject& target) {
                      // The first component, in the object's order, that offers the operation
                      // takes the call; "component" narrows this to one kind. An argument of the
                      // wrong kind there throws even when not strict, rather than trying the next
                      // component.
                      for (auto& c : target.components()) {
                        if (!component.empty() && c->kind().name != component) continue;
                        const OperationDecl* op = c->kind().operation(call);
                        if (!op) continue;
                        if (op->argument != arg.kind)
                          builder->fail(where, "operation '" + call + "' takes a different argument");
                        v.add({c->ref(), op, arg});
                        return true;
                      }
                      return false;
                    },
                    where, "operation '" + call + "'"});
  }
  end_list();
}

// Only the name is checked here. The body is checked when a copy is built, which the load does for
// each template in the file.
Template Builder::template_named(const std::string& name, const std::string& where) const {
  if (!templates_ || !templates_->contains(name)) fail(where, "unknown template '" + name + "'");
  return Template(std::make_shared<TemplateSource>(TemplateSource{file_, name, templates_}));
}

// The copy's own subtree comes first, so two copies that each have a "Muzzle" child find their
// own. Then come the scene, what was built, and last the extra index, so an object already in the
// scene beats a new one with the same path. "." means the copy's root, and only inside a copy.
SceneObject* Builder::lookup(const std::string& path, SceneObject* instance_root) const {
  if (instance_root) {
    if (path == ".") return instance_root;
    if (SceneObject* o = instance_root->descendant(path, true)) return o;
  }
  if (index_) {
    if (SceneObject* o = index_->find(path)) return o;
  } else {
    if (SceneObject* o = scene_.find_any(path)) return o;
    if (SceneObject* o = find_by_path(built_, path, true)) return o;
  }
  return also_ ? also_->find(path) : nullptr;
}

// Call this once building is finished: objects built or renamed later aren't found properly. The
// reference returned stays good as long as the builder lives and this isn't called again.
const ObjectIndex& Builder::index_lookups() {
  index_.emplace();
  index_->add(scene_.objects());
  index_->add(built_);
  return *index_;
}

// Runs in the order the references were read. An object named in "set" is therefore assigned after
// the one the template's body named for the same field, and replaces it.
void Builder::resolve() {
  for (auto& d : deferred_) {
    SceneObject* target = lookup(d.path, d.instance_root);
    if (!target) {
      if (strict_) fail(d.where, "no object '" + d.path + "'");
      continue;
    }
    if (!d.assign(*target) && strict_) fail(d.where, "object '" + d.path + "' has no " + d.wanted);
  }
  // Emptied so that another call can't assign a reference or add an event binding twice.
  deferred_.clear();
  if (!strict_) return;  // copies made in play were checked with their scene
  // A rule is given the whole component, so the checks wait until its references are assigned.
  for (auto& o : built_)
    for (auto& c : o->components())
      for (const FieldCheck& check : c->kind().checks)
        if (!check.holds(*c))
          fail("object '" + o->path() + "': " + c->kind().name + ": field '" + check.field + "'", check.rule);
}

// Touches only the fields named in `values`; the rest keep what they had, which lets "set"
// override part of a template's component. The JSON object is sorted by key, so fields are set in
// name order, not in the file's.
void Builder::set_fields(Component& c, const ComponentKind& kind, const json& values, const std::string& where) {
  for (auto& [key, value] : values.items()) {
    if (key == "type") continue;
    if (key == "enabled") {
      if (!value.is_boolean()) fail(where + ": field 'enabled'", "expected true or false");
      c.set_enabled(value.get<bool>());
      continue;
    }
    const FieldDecl* field = kind.field(key);
    if (!field) fail(where + ": field '" + key + "'", "component " + kind.name + " has no such field");
    JsonFieldReader reader(*this, value, where + ": field '" + key + "'");
    field->read(c, reader);
  }
}

// Object paths in these values are looked up from where the copy is used, not inside it:
// build_template has already put the outer instance root back.
void Builder::set_in_copy(SceneObject& copy, const json& set, const std::string& where) {
  if (!set.is_object()) fail(where, "\"set\" must map component kinds to fields");
  for (auto& [key, values] : set.items()) {
    // "Kind" is a component of the copy itself, "Child/Grandchild.Kind" one of the copy's children.
    const std::size_t dot = key.rfind('.');
    // Splits at the last dot, so "Arm/Gun.Shooter" is the kind "Shooter" on the child "Arm/Gun",
    // and a child's name may itself contain dots.
    const std::string path = dot == std::string::npos ? "" : key.substr(0, dot);
    const std::string kind_name = dot == std::string::npos ? key : key.substr(dot + 1);
    const std::string at = where + ": \"set\" '" + key + "'";
    SceneObject* holder = path.empty() ? &copy : copy.descendant(path, /*include_inactive=*/true);
    if (!holder) fail(at, "the copy has no child '" + path + "'");
    Component* target = nullptr;
    // With several components of the kind, the first one gets the values.
    for (auto& c : holder->components())
      if (c->kind().name == kind_name) target = target ? target : c.get();
    if (!target) fail(at, "object '" + holder->path() + "' has no " + kind_name + " component");
    if (!values.is_object()) fail(at, "expected field values");
    set_fields(*target, target->kind(), values, where + ": " + key);
  }
}

void Builder::add_components(SceneObject& o, const json& list, const std::string& where) {
  if (!list.is_array()) fail(where, "\"components\" must be a list");
  for (auto& entry : list) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
      fail(where, "a component needs a \"type\"");
    const std::string type = entry["type"].get<std::string>();
    const ComponentKind* kind = ComponentRegistry::instance().find(type);
    // A kind that is registered without a `create` function can't be made from a file, and is
    // reported like an unknown one.
    if (!kind || !kind->create) fail(where, "unknown component '" + type + "'");
    Component& c = o.attach(kind->create(), *kind);
    set_fields(c, *kind, entry, where + ": " + type);
  }
}

// Applies only the keys present, so an entry that uses a template keeps the template's tag, active
// state and transform wherever it says nothing. The transform is relative to the parent.
void Builder::apply_common(SceneObject& o, const json& entry, const std::string& where) {
  auto on_error = [&](const char* key) {
    return [this, &where, key](const std::string& m) { fail(where + ": field '" + key + "'", m); };
  };
  if (entry.contains("tag")) {
    if (!entry["tag"].is_string()) fail(where + ": field 'tag'", "expected a text");
    o.set_tag(entry["tag"].get<std::string>());
  }
  if (entry.contains("active")) {
    if (!entry["active"].is_boolean()) fail(where + ": field 'active'", "expected true or false");
    o.set_active(entry["active"].get<bool>());
  }
  if (entry.contains("position"))
    o.set_local_position(JsonFieldReader::read_vec3(entry["position"], on_error("position")));
  if (entry.contains("rotation"))
    o.set_local_rotation(quat_from_euler_degrees(JsonFieldReader::read_vec3(entry["rotation"], on_error("rotation"))));
  if (entry.contains("scale")) o.set_local_scale(JsonFieldReader::read_vec3(entry["scale"], on_error("scale")));
}

// Errors found before the object exists name its parent, as there is no path of its own yet.
// Children get the same `depth`, which counts templates only.
SceneObject& Builder::build(const json& entry, SceneObject* parent, int depth) {
  const std::string parent_where = parent ? "object '" + parent->path() + "'" : "objects";
  if (!entry.is_object()) fail(parent_where, "an object entry must be a JSON object");
  static const char* const kKeys[] = {"name",     "tag",      "active",   "position", "rotation",
                                      "scale",    "components", "children", "template", "set"};
  // A misspelt key fails here instead of being ignored.
  for (auto& [key, _] : entry.items())
    if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
      fail(parent_where, "unknown object key '" + key + "'");
  if (entry.contains("name") && !entry["name"].is_string()) fail(parent_where, "\"name\" must be a text");

  SceneObject* made;
  if (entry.contains("template")) {
    if (!entry["template"].is_string()) fail(parent_where, "\"template\" must be a name");
    made = &build_template(entry["template"].get<std::string>(), parent, parent_where, depth + 1);
    // Renamed before `where` is built below, so later messages show the name the entry gave.
    if (entry.contains("name")) made->set_name(entry["name"].get<std::string>());
  } else {
    built_.push_back(std::make_unique<SceneObject>(scene_, entry.value("name", "Object")));
    made = built_.back().get();
    // The file's transform is local, so the object must not be adjusted to keep its place in the
    // world.
    if (parent) made->set_parent(parent, /*keep_world=*/false);
  }
  SceneObject& o = *made;
  const std::string where = "object '" + o.path() + "'";
  apply_common(o, entry, where);
  // Runs before the entry's own components and children are added, so "set" reaches only what the
  // template brought. A component the entry adds itself takes its values in "components".
  if (entry.contains("set")) set_in_copy(o, entry["set"], where);
  if (entry.contains("components")) add_components(o, entry["components"], where);
  if (entry.contains("children")) {
    if (!entry["children"].is_array()) fail(where, "\"children\" must be a list");
    for (auto& child : entry["children"]) build(child, &o, depth);
  }
  return o;
}

// Builds the root and its subtree into built_ and returns the root. The name comes from the body,
// or is the template's own name if the body has none; a caller may still rename it.
SceneObject& Builder::build_template(const std::string& name, SceneObject* parent, const std::string& where,
                                     int depth) {
  if (depth > kMaxTemplateDepth) fail(where, "templates nest too deeply (a template contains itself?)");
  if (!templates_ || !templates_->contains(name)) fail(where, "unknown template '" + name + "'");
  const json& body = (*templates_)[name];
  if (!body.is_object()) fail("template '" + name + "'", "a template must be an object entry");
  const auto own_name = body.find("name");
  if (own_name != body.end() && !own_name->is_string()) fail("template '" + name + "'", "\"name\" must be a text");
  const std::string root_name = own_name != body.end() ? own_name->get<std::string>() : name;
  // The copy's own paths are looked up inside it: remember the root while its subtree is built.
  // The body is read in place: a copy of the JSON would recurse as deep as the body nests.
  SceneObject* outer_root = instance_root_;
  // An index, because built_ grows while the subtree is built. The first object added from here on
  // is the copy's root, also when the body is itself based on another template.
  const std::size_t first = built_.size();
  if (body.contains("template")) {
    instance_root_ = &build(body, parent, depth);
    // Build() may have left the inner template's name on the root. A template "Elite" whose body
    // is only {"template": "Grunt"} yields a root named "Elite".
    instance_root_->set_name(root_name);
  } else {
    built_.push_back(std::make_unique<SceneObject>(scene_, root_name));
    // Set before the components and children are read, so the references they queue are looked up
    // inside this copy first.
    instance_root_ = built_.back().get();
    if (parent) instance_root_->set_parent(parent, /*keep_world=*/false);
    // Build the body's contents on the root that already exists.
    apply_common(*instance_root_, body, "template '" + name + "'");
    if (body.contains("components")) add_components(*instance_root_, body["components"], "template '" + name + "'");
    if (body.contains("children")) {
      if (!body["children"].is_array()) fail("template '" + name + "'", "\"children\" must be a list");
      for (auto& child : body["children"]) build(child, instance_root_, depth);
    }
  }
  SceneObject& root = *built_[first];
  // Put back so that what the caller reads next belongs to the enclosing copy, or to none.
  instance_root_ = outer_root;
  return root;
}

// Leaves the rest of the file in `doc` and returns the templates, which are moved out of it:
// afterwards doc["templates"] is null, so use the returned object. A file without templates gives
// an empty object.
std::shared_ptr<const json> parse_scene(const std::string& text, const std::string& file_name, json& doc) {
  doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    // Parse again with exceptions only to learn where the syntax breaks.
    try {
      const json again = json::parse(text);
      (void)again;
    } catch (const json::parse_error& e) {
      throw SceneError(file_name + ": syntax error at byte " + std::to_string(e.byte) + ": " + e.what());
    } catch (const json::exception& e) {  // a number no double holds (1e400)
      throw SceneError(file_name + ": " + e.what());
    }
    throw SceneError(file_name + ": syntax error");
  }
  if (!doc.is_object()) throw SceneError(file_name + ": a scene file is a JSON object");
  for (auto& [key, _] : doc.items())
    if (key != "objects" && key != "templates") throw SceneError(file_name + ": unknown key '" + key + "'");
  if (doc.contains("templates") && !doc["templates"].is_object())
    throw SceneError(file_name + ": \"templates\" must map names to objects");
  if (doc.contains("objects") && !doc["objects"].is_array())
    throw SceneError(file_name + ": \"objects\" must be a list");
  // Moved, not copied: copying JSON recurses as deep as it nests.
  return std::make_shared<const json>(doc.contains("templates") ? std::move(doc["templates"]) : json::object());
}

// Empties `built` into the scene. A tree root has either no parent or one that was there before.
void hand_over(Scene& scene, std::vector<std::unique_ptr<SceneObject>>& built) {
  // Roots of the built trees: objects whose parent is not among them (a copy may go under a live object).
  std::unordered_set<const SceneObject*> members;
  for (auto& o : built) members.insert(o.get());
  // Collected before the loop below moves the pointers out and leaves nulls in `built`.
  std::vector<SceneObject*> roots;
  for (auto& o : built)
    if (!members.contains(o->parent())) roots.push_back(o.get());
  // The scene owns every new object before the first tree is registered. Registering wakes
  // components, and one of them may use an object from a later tree.
  for (auto& o : built) scene.take_ownership(std::move(o));
  built.clear();
  for (auto* r : roots) scene.register_tree(*r);
}

// Refuses, before anything is built, a file whose trees nest too deep or that makes too many objects.
void count_objects(const json& doc, const json& templates, const std::string& file_name) {
  // Must come before building, which recurses as deep as the trees nest and allocates each object.
  SceneCensus census(templates, file_name);
  const auto limit = [&](std::uint64_t count, const std::string& what) {
    if (count > kMaxSceneObjects)
      throw SceneError(file_name + ": " + what + " more than " + std::to_string(kMaxSceneObjects) + " objects");
  };
  // Capped at one above the limit, so the sum can't overflow and still counts as too many: 60,000
  // and 70,000 give 100,001.
  std::uint64_t total = 0;
  if (doc.contains("objects"))
    for (const json& entry : doc["objects"]) total = std::min(total + census.objects(entry), kMaxSceneObjects + 1);
  limit(total, "the scene makes");
  // Covers templates that no object in the file uses, since a component can still make copies of
  // them in play.
  for (auto& [name, _] : templates.items()) limit(census.template_objects(name), "a copy of template '" + name + "' makes");
}

void load_parsed_scene(Scene& scene, const std::string& text, const std::string& file_name) {
  json doc;
  auto templates = parse_scene(text, file_name, doc);
  count_objects(doc, *templates, file_name);
  Builder builder(scene, file_name, templates, /*strict=*/true);
  if (doc.contains("objects"))
    for (auto& entry : doc["objects"]) builder.build(entry, nullptr);
  // Made after the last object is built, and used twice: by this builder's resolve() and by the
  // template checks below.
  const ObjectIndex& loaded = builder.index_lookups();
  builder.resolve();
  // Check every template now, so a bad one fails the load rather than a later spawn.
  for (auto& [name, _] : templates->items()) {
    // A trial copy in a builder of its own. It is never handed over, so its objects go away at the
    // end of each pass without being registered.
    Builder check(scene, file_name, templates, /*strict=*/true);
    check.build_template(name, nullptr, "template '" + name + "'", 0);
    // The loaded objects still belong to `builder` and can't be found through the scene, so the
    // trial copy needs their index before it resolves.
    check.also_search(&loaded);
    check.resolve();
  }
  // Comes last, so that a file failing any check above gives the scene no objects.
  hand_over(scene, builder.built());
}

}  // namespace

void load_scene_text(Scene& scene, const std::string& text, const std::string& file_name) {
  try {
    load_parsed_scene(scene, text, file_name);
  } catch (const json::exception& e) {
    // Every type is checked where it is read; this only keeps a missed one from ending the game.
    throw SceneError(file_name + ": " + e.what());
  }
}

// The path becomes the file name in error messages, also in those for template copies made later
// in play.
void load_scene_file(Scene& scene, const std::filesystem::path& file) {
  const GameFile text = read_game_file(file, kMaxSceneBytes);
  if (!text.read()) throw SceneError(file.string() + ": cannot read the scene file (" + text.problem + ")");
  load_scene_text(scene, text.bytes, file.string());
}

// References look inside the copy, then in the running scene. One that finds nothing leaves its
// field unset instead of failing, as its object may have been destroyed since the load.
SceneObject* instantiate_template(Scene& scene, const TemplateSource& source, Vec3 position, Quat rotation,
                                  SceneObject* parent) {
  Builder builder(scene, source.file, source.templates, /*strict=*/false);
  SceneObject& root = builder.build_template(source.name, parent, "template '" + source.name + "'", 0);
  builder.resolve();
  // Set after building, so the world position and rotation replace the ones in the template's body
  // while its scale stays. Set before hand_over, so components wake with the object already in
  // place.
  root.set_position(position);
  root.set_rotation(rotation);
  hand_over(scene, builder.built());
  return &root;
}

}  // namespace iron
