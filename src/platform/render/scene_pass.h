// The 3D part of a frame: a depth pass from the sun into the parts of the shadow map that changed, then
// the shapes the player can see, instanced by kind and pattern. Shapes outside a pass's volume are
// left out of it. Internal to the renderer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/render/gl.h"
#include "platform/render/graphics_quality.h"
#include "platform/render/meshes.h"
#include "platform/render/shadow_tiles.h"
#include "platform/render/shape.h"

namespace iron {

class Camera;
class Scene;

class ScenePass {
 public:
  ScenePass();
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  /// Takes the shadows, their detail, the level of detail and the fog from `quality` (its render
  /// scale is the renderer's).
  void set_quality(const GraphicsQuality& quality);
  /// Clears framebuffer `target` of `width` × `height` pixels to the sky and draws the shapes into
  /// it; returns the draw calls made.
  int draw(const Scene& scene, GLuint target, int width, int height);
  /// Shapes drawn into the player's view in the last frame.
  int shapes_drawn() const { return shapes_drawn_; }
  /// Triangles sent to the GPU in the last frame, shadow pass included.
  std::size_t triangles() const { return triangles_; }
  /// The floor a frame is measured against: `triangles` in one instanced draw filling the view.
  void draw_reference(std::size_t triangles, int width, int height);

 private:
  struct Mesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei index_count = 0;
  };
  struct Instance {
    float model[16];
    float colour[4];
  };
  /// A pass's view volume: the planes of its clip space, inside where a·p + d >= 0.
  using Volume = std::array<glm::vec4, 6>;
  /// A live shape of the frame with the sphere around it.
  struct Item {
    const Shape* shape;
    ShapeKind kind;
    int pattern;
    Instance instance;
    Vec3 centre;
    float radius;
  };
  /// What of the lighting a shape of the view needs, as bits: each bit is a variant of the lit
  /// programs, so shapes that no fog or shadow reaches skip their cost per pixel.
  static constexpr int kShadowed = 1, kFogged = 2, kShadings = 4;
  struct Batch {
    ShapeKind kind;
    int detail;
    int pattern;
    int shading;
    std::size_t first, count;
  };
  struct Visible {
    const Item* item;
    float distance;  ///< of the centre from the pass's eye
    int detail;      ///< of the mesh it is drawn with
    int pattern;     ///< of the program it is drawn with: none in the sun's pass, which draws depth only
    int shading;
  };
  /// Where the view's fog and the sun's shadow map reach.
  struct Lighting {
    float fog_start;                ///< infinite without fog
    std::optional<Volume> sun_map;  ///< none without shadows
    int shading(const Item& item, float distance) const;
  };
  /// How large shapes come out in a pass: pixels (or texels of the shadow map) across per metre
  /// of size, at 1 m from the eye when the pass has perspective.
  struct Footprint {
    float per_metre;
    bool perspective;
    float across(float radius, float distance) const;
  };
  /// Where the eye is this frame: the camera's own place, glided from the camera shown before
  /// while a blend runs, and shaken.
  struct Eye {
    Vec3 position;
    Quat rotation;
  };
  Eye eye_for(const Camera& camera);
  /// Puts a mesh into GL buffers, with its instance attributes taken once per instance.
  static void upload(Mesh& mesh, const MeshData& data);
  void collect(const Scene& scene);
  /// Picks the shapes touching `volume`, within `reach` of `eye` and a pixel or more across, each
  /// in the detail its size in the pass needs, sorted into batch order. The view's pass gives
  /// `lighting` and sorts its shapes by the shading they need; the sun's has none.
  void select(const Volume& volume, Vec3 eye, float reach, Footprint footprint, const Lighting* lighting);
  /// Adds the picked shapes (those `keep` marks, if given) to the instances, as batches.
  void add_batches(std::vector<Batch>& batches, const std::vector<bool>* keep);
  /// Works out which tiles of the shadow map are due and batches the casters to draw into each
  /// stretch of them.
  void update_casters(const glm::mat4& light_matrix, Vec3 light_eye, float reach, bool whole_map);
  /// Clears each stretch of due tiles and draws its casters into it, then binds `target` again.
  int draw_casters(const glm::mat4& light_matrix, GLuint target);
  /// Makes the shadow map `size` texels a side, or none at 0 (shadows off keep no map).
  void make_shadow_map(int size);
  void bind_instances(const Mesh& mesh, std::size_t first) const;
  /// Draws with the current program, or with the lit program for each batch's shading and pattern.
  int draw_batches(const std::vector<Batch>& batches, bool lit);

  static constexpr int kPatternCount = 5;  // plain and the four procedural textures

  std::array<std::array<Mesh, kDetailLevels>, kShapeKindCount> meshes_;  // by kind and detail
  GLuint instance_buffer_ = 0;
  std::array<GLuint, kShadings * kPatternCount> lit_programs_{};  // by shading, then pattern
  GLuint depth_program_ = 0;
  GLuint shadow_texture_ = 0, shadow_framebuffer_ = 0;
  int shadow_size_ = 0;
  GraphicsQuality quality_;
  /// The map's square snaps to a grid of kShadowCell metres: while the camera stays in a cell
  /// the sun's matrix stays the same, and the map keeps what it holds.
  static constexpr float kShadowCell = 8.0f;
  /// What the map in the shadow texture was drawn for.
  struct ShadowMap {
    const Scene* scene;
    glm::mat4 matrix;  ///< the sun's view and projection it was drawn with
    ShadowTier tier;   ///< which casters it holds
  };
  std::optional<ShadowMap> shadow_map_;
  ShadowTiles shadow_tiles_;
  /// Stretches of due tiles this close are drawn as one: a stretch costs about what eight tiles do.
  static constexpr int kSpareTiles = 8;
  std::vector<std::optional<ShadowTiles::Box>> caster_boxes_;  // by picked caster
  /// A stretch of due tiles of the map and the casters over it.
  struct CasterDraw {
    ShadowTiles::Box rect;
    std::vector<Batch> batches;
  };
  std::vector<CasterDraw> caster_draws_;
  // The camera of the last frame and where its eye was, and the blend from it, if one runs.
  const Camera* last_camera_ = nullptr;
  std::uint64_t last_frame_ = 0;
  Eye last_eye_{};
  struct Blend {
    const Camera* to;
    Eye from;
    double started;
  };
  std::optional<Blend> blend_;
  int shapes_drawn_ = 0;
  std::size_t triangles_ = 0;
  std::vector<Item> items_;
  std::vector<Visible> visible_;
  std::vector<Instance> instances_;  // the view's batches first, then the shadow casters'
  std::vector<Batch> view_batches_;
  std::unordered_set<std::string> unknown_shapes_;  // reported once each
};

}  // namespace iron
