// The 3D part of a frame: a depth pass from the sun into the shadow map, then every live shape,
// instanced by kind and pattern. Internal to the renderer.
#pragma once

#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/render/gl.h"
#include "platform/render/shape.h"

namespace iron {

class Scene;

class ScenePass {
 public:
  explicit ScenePass(int shadow_map_size);
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  /// Clears to the sky and draws the shapes; returns the draw calls made.
  int draw(const Scene& scene, int width, int height);

 private:
  struct Mesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei index_count = 0;
  };
  struct Instance {
    float model[16];
    float colour[4];
  };
  struct Batch {
    ShapeKind kind;
    int pattern;
    std::size_t first, count;
  };
  void collect(const Scene& scene);
  void bind_instances(const Mesh& mesh, std::size_t first) const;
  int draw_batches(GLuint program) const;

  std::array<Mesh, kShapeKindCount> meshes_;
  GLuint instance_buffer_ = 0;
  GLuint lit_program_ = 0, depth_program_ = 0;
  GLuint shadow_texture_ = 0, shadow_framebuffer_ = 0;
  int shadow_size_;
  std::vector<Instance> instances_;
  std::vector<Batch> batches_;
  std::unordered_set<std::string> unknown_shapes_;  // reported once each
};

}  // namespace iron
