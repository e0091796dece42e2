// What a scene file would build, counted before anything is built: a few lines of templates can
// ask for millions of objects, and children nested thousands deep would exhaust the stack.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace iron {

/// Object trees nest at most this deep (templates included).
inline constexpr int kMaxObjectDepth = 256;
/// A scene file builds at most this many objects, and so does one copy of a template.
inline constexpr std::uint64_t kMaxSceneObjects = 100'000;

class SceneCensus {
 public:
  /// Throws SceneError (naming `file` and the object) for a tree deeper than kMaxObjectDepth or a
  /// template that contains itself.
  SceneCensus(const nlohmann::json& templates, std::string file);

  /// Objects a top-level entry builds, saturating far above the limit.
  std::uint64_t objects(const nlohmann::json& entry);
  /// Objects one copy of a template builds.
  std::uint64_t template_objects(const std::string& name);

 private:
  struct Size {
    std::uint64_t objects = 0;
    int height = 0;  // levels of objects, the entry's own included
  };
  Size measure(const nlohmann::json& entry, std::vector<std::string>& path);
  Size measure_template(const std::string& name, std::vector<std::string>& path);
  [[noreturn]] void too_deep(const std::vector<std::string>& path) const;

  const nlohmann::json& templates_;
  std::string file_;
  std::string context_;  // "template 'T': " while a template is counted on its own
  std::map<std::string, Size> measured_;
  std::vector<std::string> measuring_;  // templates being measured, outermost first
  int levels_ = 0;                      // object levels on the way down, over every template
};

}  // namespace iron
