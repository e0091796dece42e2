// The one loader of scene files (JSON under assets/scenes/). A file lists templates and a tree of
// objects; each component entry names its kind and sets the fields that kind declares:
//
//   { "templates": { "Bonus": { "tag": "Bonus", "components": [ { "type": "SphereCollider" } ] } },
//     "objects": [
//       { "name": "HUD", "children": [ { "name": "Timer", "components": [ { "type": "Text" } ] } ] },
//       { "name": "GameController", "components": [ { "type": "vGameController", "Timer": "HUD/Timer" } ] },
//       { "name": "Enemy1_1", "template": "Enemy", "position": [4, 0, 9],
//         "set": { "EnemyCharacter": { "score": 150 }, "HealthBar.Image": { "picture": "red" } } } ] }
//
// Object keys: name, tag, active, position, rotation (Euler degrees), scale, components, children;
// an entry with "template" makes a copy of that template and may override name, tag, active, the
// transform, add children and "set" fields of the copy's components: a key "Kind" names the first
// component of that kind on the copy itself, "Child/Grandchild.Kind" one on a child of the copy
// (a path inside the copy, inactive children included). References are object
// paths ("Parent/Child", first match in scene order, inactive objects included) or null; inside a
// template a path is looked up in the copy first. Button bindings and events are lists of
// { "target": path, "call": operation, "component": kind (optional), "arg": int or text (optional) }.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/math.h"

namespace iron {

class Scene;
class SceneObject;
struct TemplateSource;

/// A scene file that can't be loaded; the message names the file, the object and the field.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Adds the objects of `file` to `scene` and wakes them. Throws SceneError, leaving the scene
/// without any object of the file.
void load_scene_file(Scene& scene, const std::filesystem::path& file);
/// Same, from text; `file_name` is used in messages.
void load_scene_text(Scene& scene, const std::string& text, const std::string& file_name);

/// Creates a copy of a template in the running scene (references that no longer resolve stay empty).
SceneObject* instantiate_template(Scene& scene, const TemplateSource& source, Vec3 position, Quat rotation,
                                  SceneObject* parent);

}  // namespace iron
