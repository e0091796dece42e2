/*
 * Counts the objects a scene entry or a template copy would build by walking its JSON, with
 * nothing built. measure handles an entry and its children and passes template names to
 * measure_template, which walks each body once and reuses the result. Both share the level count
 * and the path of names, which give the depth check and its error text.
 */
#include "platform/scene_census.h"

#include <algorithm>

#include "platform/scene_loader.h"

namespace iron {

using json = nlohmann::json;

namespace {

constexpr std::uint64_t kSaturated = kMaxSceneObjects * 1000;

// Both operands stay at or below the cap, so the sum can't wrap before it is cut.
std::uint64_t add(std::uint64_t a, std::uint64_t b) { return std::min(a + b, kSaturated); }

std::string joined(const std::vector<std::string>& path) {
  std::string text;
  for (const auto& name : path) text += (text.empty() ? "" : "/") + name;
  return text;
}

}  // namespace

// The templates are held by reference and must outlive the census.
SceneCensus::SceneCensus(const json& templates, std::string file) : templates_(templates), file_(std::move(file)) {}

std::uint64_t SceneCensus::objects(const json& entry) {
  context_.clear();
  std::vector<std::string> path;
  return measure(entry, path).objects;
}

std::uint64_t SceneCensus::template_objects(const std::string& name) {
  context_ = "template '" + name + "': ";
  std::vector<std::string> path;
  return measure(json{{"template", name}}, path).objects;
}

void SceneCensus::too_deep(const std::vector<std::string>& path) const {
  throw SceneError(file_ + ": " + context_ + "object '" + joined(path) + "': children nest deeper than " +
                   std::to_string(kMaxObjectDepth) + " levels");
}

// A template's size already includes the copy's root, so it replaces the initial {1, 1}. A copy of
// size {3, 2} with two plain children gives 5 objects and height 2.
SceneCensus::Size SceneCensus::measure(const json& entry, std::vector<std::string>& path) {
  if (!entry.is_object()) return {1, 1};  // the builder reports it
  const auto name = entry.find("name");
  const auto from = entry.find("template");
  const bool copy = from != entry.end() && from->is_string();
  path.push_back(name != entry.end() && name->is_string() ? name->get<std::string>()
                 : copy                                   ? from->get<std::string>()
                                                          : "Object");
  // Checked before going down, so the recursion itself stays bounded.
  if (++levels_ > kMaxObjectDepth) too_deep(path);
  Size size{1, 1};
  if (copy) size = measure_template(from->get<std::string>(), path);
  if (const auto children = entry.find("children"); children != entry.end() && children->is_array()) {
    for (const json& child : *children) {
      const Size c = measure(child, path);
      size.objects = add(size.objects, c.objects);
      size.height = std::max(size.height, c.height + 1);
    }
  }
  --levels_;
  path.pop_back();
  return size;
}

SceneCensus::Size SceneCensus::measure_template(const std::string& name, std::vector<std::string>& path) {
  const auto body = templates_.find(name);
  if (body == templates_.end() || !body->is_object()) return {1, 1};  // the builder reports it
  Size size;
  if (const auto known = measured_.find(name); known != measured_.end()) {
    size = known->second;
  } else {
    // A name still being measured has been reached from inside its own body, as when A holds B and
    // B holds A.
    if (std::find(measuring_.begin(), measuring_.end(), name) != measuring_.end())
      throw SceneError(file_ + ": template '" + name + "': templates nest too deeply (a template contains itself?)");
    measuring_.push_back(name);
    // The body is the copy's root itself, not a level below it.
    std::string self = std::move(path.back());
    path.pop_back();
    --levels_;
    size = measure(*body, path);
    ++levels_;
    path.push_back(std::move(self));
    measuring_.pop_back();
    measured_[name] = size;
  }
  // A reused size skips the walk, so its depth is checked by sum. The copy's root is in both
  // numbers, hence the -1: at level 250, height 7 gives 256 and passes, while 8 throws.
  if (levels_ - 1 + size.height > kMaxObjectDepth) too_deep(path);
  return size;
}

}  // namespace iron
