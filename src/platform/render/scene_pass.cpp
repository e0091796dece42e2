#include "platform/render/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <tuple>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/meshes.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace iron {

namespace {

// Patterns are worked out per pixel from the shape's own coordinates, so they tile in metres on
// any size without texture files.
constexpr std::pair<const char*, int> kPatterns[] = {{"checker", 1}, {"stripes", 2}, {"windows", 3}, {"road", 4}};

int pattern_named(const std::string& name) {
  for (auto& [n, id] : kPatterns)
    if (name == n) return id;
  return 0;
}

const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_m0;
layout(location = 3) in vec4 i_m1;
layout(location = 4) in vec4 i_m2;
layout(location = 5) in vec4 i_m3;
layout(location = 6) in vec4 i_colour;
uniform mat4 u_view_projection;
uniform mat4 u_light_matrix;
uniform vec3 u_eye;
uniform vec3 u_sun_direction;
out vec3 v_from_eye;
out float v_facing;
#if PATTERN == 3
out vec3 v_normal;
#endif
out vec3 v_local;
out vec3 v_light;
flat out vec3 v_extent;
flat out vec4 v_colour;
void main() {
  mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 world = m * vec4(a_position, 1.0);
  v_from_eye = world.xyz - u_eye;
  // m is translation * rotation * scale, so its inverse transpose on the normal is m's 3×3
  // over the squared scale of each axis.
  vec3 scale_squared = max(vec3(dot(i_m0.xyz, i_m0.xyz), dot(i_m1.xyz, i_m1.xyz), dot(i_m2.xyz, i_m2.xyz)), 1e-12);
  vec3 normal = normalize(mat3(m) * (a_normal / scale_squared));
  v_facing = max(dot(normal, -u_sun_direction), 0.0);
#if PATTERN == 3
  v_normal = normal;
#endif
  v_extent = sqrt(scale_squared);
  v_local = a_position * v_extent;
  v_colour = i_colour;
  // The sun's projection is orthographic: w stays 1.
  v_light = (u_light_matrix * world).xyz * 0.5 + 0.5;
  gl_Position = u_view_projection * world;
}
)";

const char* kLitFragment = R"(
in vec3 v_from_eye;
in float v_facing;
#if PATTERN == 3
in vec3 v_normal;
#endif
in vec3 v_local;
in vec3 v_light;
flat in vec3 v_extent;
flat in vec4 v_colour;  // rgb, and how much of it glows unlit
uniform vec3 u_sun_colour;
uniform vec3 u_ambient;
uniform vec3 u_sky;
uniform vec2 u_fog;  // fog = clamp(distance * x + y, 0, 1)
uniform sampler2DShadow u_shadow_map;
out vec4 o_colour;

// PATTERN, SHADOWS and FOG are defined per program: the software rasteriser pays for every branch
// of a uniform condition, so each batch runs only the code it needs.
float pattern() {
  vec3 p = v_local;
#if PATTERN == 1
  return mod(floor(p.x) + floor(p.y) + floor(p.z), 2.0) < 0.5 ? 0.82 : 1.0;
#elif PATTERN == 2
  return mod(floor(p.x * 0.5), 2.0) < 0.5 ? 0.8 : 1.0;
#elif PATTERN == 3
  // Selects, not an early return for roofs: a branch costs the software rasteriser more.
  vec3 n = v_normal;
  vec2 q = vec2(abs(n.x) > 0.5 ? p.z : p.x, p.y);
  vec2 cell = fract(q / vec2(3.0, 3.5));
  bool pane = cell.x > 0.2 && cell.x < 0.8 && cell.y > 0.3 && cell.y < 0.8;
  return abs(n.y) > 0.5 ? 0.9 : pane ? 0.45 : 1.0;
#elif PATTERN == 4
  bool line = abs(p.x) < 0.12 && fract(p.z / 6.0) < 0.5;
  bool edge = abs(abs(p.x) - (v_extent.x * 0.5 - 0.4)) < 0.12;
  return (line || edge) ? 3.0 : 1.0;
#else
  return 1.0;
#endif
}

float lit_fraction(float facing) {
#if SHADOWS
  // One look-up: the map's linear filter compares the four nearest texels and blends them, which
  // softens the edge over a texel; more taps cost the software rasteriser more than the whole
  // lighting does. Beyond the map's square it clamps to the outermost texels, which no caster
  // covers, so the point is lit without a test for being inside (that branch cost more still).
  vec3 p = v_light;
  return texture(u_shadow_map, vec3(p.xy, p.z - (0.0015 + 0.003 * (1.0 - facing))));
#else
  return 1.0;
#endif
}

void main() {
  float facing = v_facing;
  vec3 base = min(v_colour.rgb * pattern(), vec3(1.0));
  vec3 colour = mix(base * (u_ambient + u_sun_colour * facing * lit_fraction(facing)), base, v_colour.a);
#if FOG
  // What glows fully (the sun, clouds, sparks) shines through the haze.
  float fog = clamp(length(v_from_eye) * u_fog.x + u_fog.y, 0.0, 1.0) * step(v_colour.a, 0.99);
  colour = mix(colour, u_sky, fog);
#endif
  o_colour = vec4(colour, 1.0);
}
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 i_m0;
layout(location = 3) in vec4 i_m1;
layout(location = 4) in vec4 i_m2;
layout(location = 5) in vec4 i_m3;
uniform mat4 u_light_matrix;
void main() { gl_Position = u_light_matrix * mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_position, 1.0); }
)";

// Depth only: no colour is written, so there is nothing to shade.
const char* kDepthFragment = R"(
void main() {}
)";

/// Half the size of each unit shape along its axes.
Vec3 half_extent(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::kCapsule: return {0.5f, 1.0f, 0.5f};
    case ShapeKind::kPlane: return {0.5f, 0.0f, 0.5f};
    default: return Vec3(0.5f);
  }
}

glm::mat4 model_matrix(const WorldPose& pose, const Shape& s) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation);
  m = glm::scale(m, pose.scale);
  m = glm::translate(m, s.offset);
  return glm::scale(m, s.size);
}

std::array<glm::vec4, 6> clip_volume(const glm::mat4& clip) {
  const glm::mat4 rows = glm::transpose(clip);
  std::array<glm::vec4, 6> planes = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                                     rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
  for (auto& p : planes) p /= glm::length(Vec3(p));
  return planes;
}

bool touches(const std::array<glm::vec4, 6>& volume, Vec3 centre, float radius) {
  for (auto& p : volume)
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
  return true;
}

}  // namespace

ScenePass::ScenePass() : shadow_tiles_(GraphicsQuality{}.shadow_detail) {
  static_assert(kPatternCount == std::size(kPatterns) + 1, "a program for plain shapes and each pattern");
  for (int shading = 0; shading < kShadings; ++shading)
    for (int pattern = 0; pattern < kPatternCount; ++pattern) {
      const std::string defines = "#define PATTERN " + std::to_string(pattern) + "\n#define SHADOWS " +
                                  std::to_string(shading & kShadowed ? 1 : 0) + "\n#define FOG " +
                                  std::to_string(shading & kFogged ? 1 : 0) + "\n";
      const GLuint p = gl::program(defines + kLitVertex, defines + kLitFragment);
      glUseProgram(p);
      glUniform1i(glGetUniformLocation(p, "u_shadow_map"), 0);
      lit_programs_[shading * kPatternCount + pattern] = p;
    }
  depth_program_ = gl::program(kDepthVertex, kDepthFragment);
  glGenBuffers(1, &instance_buffer_);
  for (int k = 0; k < kShapeKindCount; ++k) {
    const auto kind = static_cast<ShapeKind>(k);
    for (int d = 0; d < detail_levels(kind); ++d) upload(meshes_[k][d], make_mesh(kind, d));
  }

  make_shadow_map(quality_.shadow_detail);
}

void ScenePass::make_shadow_map(int size) {
  glDeleteFramebuffers(1, &shadow_framebuffer_);
  glDeleteTextures(1, &shadow_texture_);
  shadow_framebuffer_ = shadow_texture_ = 0;
  shadow_map_.reset();
  shadow_size_ = size;
  if (size == 0) return;
  shadow_tiles_ = ShadowTiles(size);
  glGenTextures(1, &shadow_texture_);
  glBindTexture(GL_TEXTURE_2D, shadow_texture_);
  // Float depths: the software rasteriser compares them as they are, without unpacking 24-bit
  // integers for each of the filter's four taps.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &shadow_framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ScenePass::set_quality(const GraphicsQuality& quality) {
  const int map_size = quality.shadows == ShadowTier::kOff ? 0 : quality.shadow_detail;
  quality_ = quality;
  if (map_size != shadow_size_) make_shadow_map(map_size);
}

void ScenePass::upload(Mesh& mesh, const MeshData& data) {
  glGenVertexArrays(1, &mesh.vao);
  glBindVertexArray(mesh.vao);
  glGenBuffers(1, &mesh.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(float)), data.vertices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = MeshData::kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glGenBuffers(1, &mesh.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  mesh.index_count = GLsizei(data.indices.size());
  for (GLuint a = 2; a <= 6; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
}

ScenePass::~ScenePass() {
  for (auto& levels : meshes_)
    for (auto& m : levels) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vertices);
      glDeleteBuffers(1, &m.indices);
    }
  glDeleteBuffers(1, &instance_buffer_);
  glDeleteFramebuffers(1, &shadow_framebuffer_);
  glDeleteTextures(1, &shadow_texture_);
  for (GLuint p : lit_programs_) glDeleteProgram(p);
  glDeleteProgram(depth_program_);
}

ScenePass::Eye ScenePass::eye_for(const Camera& camera) {
  const FrameClock& clock = camera.runtime().clock();
  const double now = clock.game_time();
  const SceneObject& o = camera.object();
  Eye eye{o.position(), o.rotation()};
  // A camera placed after the frame from an object the physics steps move goes along with that
  // object as it is drawn between the steps, or the world would shudder around a smooth hero.
  if (const SceneObject* carrier = camera.carried_by.get())
    eye.position += carrier->drawn_pose(clock.step_fraction()).position - carrier->position();
  // A blend starts only when the camera changes from one frame to the next, as in play; a new
  // scene or the first frame cuts.
  if (&camera != last_camera_ && last_camera_ && clock.frame() == last_frame_ + 1 && camera.blend_in > 0)
    blend_ = Blend{&camera, last_eye_, now};
  if (blend_ && blend_->to == &camera) {
    const double t = (now - blend_->started) / camera.blend_in;
    if (t < 1) {
      const float e = float(t * t * (3 - 2 * t));
      eye = {glm::mix(blend_->from.position, eye.position, e), glm::slerp(blend_->from.rotation, eye.rotation, e)};
    } else {
      blend_.reset();
    }
  } else {
    blend_.reset();
  }
  last_camera_ = &camera;
  last_frame_ = clock.frame();
  last_eye_ = eye;
  eye.position += camera.shake_offset(now);
  return eye;
}

void ScenePass::collect(const Scene& scene) {
  items_.clear();
  const float step_fraction = scene.runtime().clock().step_fraction();
  for (const Shape& s : scene.live<Shape>()) {
    const SceneObject& o = s.object();
    const auto kind = shape_kind_named(s.shape);
    if (!kind) {
      if (unknown_shapes_.insert(s.shape).second)
        std::fprintf(stderr, "ironpolis: unknown shape '%s' on %s is not drawn\n", s.shape.c_str(), o.path().c_str());
      continue;
    }
    const glm::mat4 m = model_matrix(o.drawn_pose(step_fraction), s);
    const Vec3 half = half_extent(*kind);
    Item item{&s, *kind, pattern_named(s.texture), {}, Vec3(m[3]),
              glm::length(Vec3(glm::length(Vec3(m[0])) * half.x, glm::length(Vec3(m[1])) * half.y,
                               glm::length(Vec3(m[2])) * half.z))};
    std::memcpy(item.instance.model, glm::value_ptr(m), sizeof item.instance.model);
    const float colour[4] = {s.colour.x, s.colour.y, s.colour.z, std::clamp(s.glow, 0.0f, 1.0f)};
    std::memcpy(item.instance.colour, colour, sizeof colour);
    items_.push_back(item);
  }
}

float ScenePass::Footprint::across(float radius, float distance) const {
  return 2 * radius * per_metre / (perspective ? std::max(distance, 0.01f) : 1.0f);
}

int ScenePass::Lighting::shading(const Item& item, float distance) const {
  // The lit programs mix the lit colour away at full glow and leave out the fog above 0.99.
  const float glow = item.instance.colour[3];
  int needs = 0;
  if (glow < 1 && sun_map && touches(*sun_map, item.centre, item.radius)) needs |= kShadowed;
  if (glow <= 0.99f && distance + item.radius > fog_start) needs |= kFogged;
  return needs;
}

void ScenePass::select(const Volume& volume, Vec3 eye, float reach, Footprint footprint, const Lighting* lighting) {
  // Round shapes drop to a coarser mesh below these sizes across, in pixels: about where the
  // facets of the next coarser one would stray by a pixel from the outline.
  const float coarser = std::exp2(quality_.lod_bias);
  const float finest_from = 48 * coarser, middle_from = 14 * coarser;
  visible_.clear();
  for (auto& item : items_) {
    // A plane has one side: from below it is not there, and the ground it mostly is has nothing
    // beneath it to shadow.
    if (!lighting && (item.kind == ShapeKind::kPlane || !item.shape->casts_shadow ||
                      (quality_.shadows == ShadowTier::kMoving && item.shape->is_static)))
      continue;
    const float distance = glm::distance(item.centre, eye);
    if (distance - item.radius > reach || !touches(volume, item.centre, item.radius)) continue;
    // Less than a pixel across, a shape would only flicker in and out between frames.
    const float across = footprint.across(item.radius, distance);
    if (across < 1) continue;
    const int detail = across >= finest_from ? 0 : across >= middle_from ? 1 : 2;
    visible_.push_back({&item, distance, std::min(detail, detail_levels(item.kind) - 1), lighting ? item.pattern : 0,
                        lighting ? lighting->shading(item, distance) : 0});
  }
  // Nearest first within a batch, so the depth test spares the shading of what lies behind.
  std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) {
    return std::tuple(int(a.item->kind), a.detail, a.pattern, a.shading, a.distance) <
           std::tuple(int(b.item->kind), b.detail, b.pattern, b.shading, b.distance);
  });
}

void ScenePass::add_batches(std::vector<Batch>& batches, const std::vector<bool>* keep) {
  batches.clear();
  for (std::size_t i = 0; i < visible_.size(); ++i) {
    if (keep && !(*keep)[i]) continue;
    const auto& [item, distance, detail, pattern, shading] = visible_[i];
    const Batch* last = batches.empty() ? nullptr : &batches.back();
    if (!last || last->kind != item->kind || last->detail != detail || last->pattern != pattern ||
        last->shading != shading)
      batches.push_back({item->kind, detail, pattern, shading, instances_.size(), 0});
    instances_.push_back(item->instance);
    ++batches.back().count;
  }
}

void ScenePass::bind_instances(const Mesh& mesh, std::size_t first) const {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  const auto base = first * sizeof(Instance);
  for (GLuint i = 0; i < 5; ++i)
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
}

int ScenePass::draw_batches(const std::vector<Batch>& batches, bool lit) {
  int calls = 0;
  for (auto& b : batches) {
    const Mesh& mesh = meshes_[int(b.kind)][b.detail];
    bind_instances(mesh, b.first);
    if (lit) glUseProgram(lit_programs_[b.shading * kPatternCount + b.pattern]);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    triangles_ += std::size_t(mesh.index_count / 3) * b.count;
    ++calls;
  }
  glBindVertexArray(0);
  return calls;
}

void ScenePass::update_casters(const glm::mat4& light_matrix, Vec3 light_eye, float reach, bool whole_map) {
  const float texels_per_metre = float(shadow_size_) / (2 * reach);
  select(clip_volume(light_matrix), light_eye, std::numeric_limits<float>::infinity(), {texels_per_metre, false},
         nullptr);
  shadow_tiles_.begin(whole_map);
  caster_boxes_.clear();
  for (const Visible& v : visible_) {
    const glm::vec4 at = light_matrix * glm::vec4(v.item->centre, 1.0f);
    const auto box = shadow_tiles_.box_under((at.x * 0.5f + 0.5f) * float(shadow_size_),
                                             (at.y * 0.5f + 0.5f) * float(shadow_size_), v.item->radius * texels_per_metre);
    caster_boxes_.push_back(box);
    if (!box) continue;
    ShadowTiles::Cast cast{{}, int(v.item->kind) * kDetailLevels + v.detail};
    std::copy_n(v.item->instance.model, 16, cast.model.begin());
    shadow_tiles_.note(v.item->shape, cast, *box);
  }
  shadow_tiles_.finish_noting();
  // Each stretch of due tiles is cleared and gets every caster over it drawn again, whole but
  // cut to the stretch: what does not change is left as it was drawn before.
  const auto rectangles = shadow_tiles_.due_rectangles(kSpareTiles);
  caster_draws_.resize(rectangles.size());
  std::vector<bool> over(visible_.size());
  for (std::size_t r = 0; r < rectangles.size(); ++r) {
    const ShadowTiles::Box& rect = rectangles[r];
    for (std::size_t i = 0; i < visible_.size(); ++i) over[i] = caster_boxes_[i] && caster_boxes_[i]->overlaps(rect);
    caster_draws_[r].rect = rect;
    add_batches(caster_draws_[r].batches, &over);
  }
}

int ScenePass::draw_casters(const glm::mat4& light_matrix, GLuint target) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer_);
  glViewport(0, 0, shadow_size_, shadow_size_);
  glEnable(GL_SCISSOR_TEST);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(depth_program_);
  glUniformMatrix4fv(glGetUniformLocation(depth_program_, "u_light_matrix"), 1, GL_FALSE, glm::value_ptr(light_matrix));
  const int tile = shadow_tiles_.tile_texels();
  const auto scissor = [&](const ShadowTiles::Box& b, int inset) {
    const int x0 = std::max(b.x0 * tile, inset), y0 = std::max(b.y0 * tile, inset);
    const int x1 = std::min((b.x1 + 1) * tile, shadow_size_ - inset), y1 = std::min((b.y1 + 1) * tile, shadow_size_ - inset);
    glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
  };
  int calls = 0;
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  for (const CasterDraw& d : caster_draws_) {
    scissor(d.rect, 0);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The map's outermost ring of texels stays at the far depth, cleared but never drawn.
    scissor(d.rect, 1);
    calls += draw_batches(d.batches, false);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  return calls;
}

int ScenePass::draw(const Scene& scene, GLuint target, int width, int height) {
  const Environment& env = scene_environment(scene);
  const bool shadows = env.shadows && shadow_size_ > 0;
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  // Cleared just before its shapes are drawn, after the shadow pass: the software rasteriser
  // then starts each tile cleared instead of reading the cleared buffers back.
  const auto clear = [&] {
    glViewport(0, 0, width, height);
    glClearColor(env.sky.x, env.sky.y, env.sky.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  };
  shapes_drawn_ = 0;
  triangles_ = 0;
  const Camera* camera = active_camera(scene);
  if (!camera) {
    clear();
    return 0;
  }

  // The scene's +x is to the right of a camera looking along +z with +y up: a left-handed frame.
  const Eye seen_from = eye_for(*camera);
  const Vec3 eye = seen_from.position;
  const Quat turn = seen_from.rotation;
  const Vec3 forward = turn * kForward;
  const glm::mat4 view = glm::lookAtLH(eye, eye + forward, turn * kUp);
  const float aspect = float(width) / float(height);
  const float fov = glm::radians(std::clamp(camera->fov, 1.0f, 179.0f));
  const glm::mat4 projection = glm::perspectiveLH_NO(fov, aspect,
                                                     std::max(camera->near, 0.01f),
                                                     std::max(camera->far, camera->near + 0.01f));
  const glm::mat4 view_projection = projection * view;

  // The shadow map covers a square around the ground the camera looks at; beyond it things are lit.
  const Vec3 sun = glm::normalize(glm::length(env.sun_direction) > 0 ? env.sun_direction : Vec3(0, -1, 0));
  const Vec3 focus = glm::round((eye + forward * 25.0f) / kShadowCell) * kShadowCell;
  const float reach = 60.0f;
  const Vec3 light_up = std::abs(sun.y) > 0.99f ? Vec3(0, 0, 1) : kUp;
  const Vec3 light_eye = focus - sun * 150.0f;
  const glm::mat4 light_view = glm::lookAtLH(light_eye, focus, light_up);
  const glm::mat4 light_matrix = glm::orthoLH_NO(-reach, reach, -reach, reach, 1.0f, 300.0f) * light_view;

  // Past the end of the fog everything is sky colour, as the cleared background already is. With
  // the haze turned off the view still ends there: beyond it the city would cost more to draw.
  const bool ends = env.fog_end > env.fog_start;
  const bool fog = ends && quality_.fog;
  const float sight = ends ? env.fog_end : std::numeric_limits<float>::infinity();
  collect(scene);
  instances_.clear();
  // The map is read through the matrix of this frame's sun (see below).
  const Lighting lighting{fog ? env.fog_start : std::numeric_limits<float>::infinity(),
                          shadows ? std::optional(clip_volume(light_matrix)) : std::nullopt};
  select(clip_volume(view_projection), eye, sight, {float(height) / (2 * std::tan(fov / 2)), true}, &lighting);
  add_batches(view_batches_, nullptr);
  shapes_drawn_ = int(instances_.size());
  if (instances_.empty()) {
    clear();
    return 0;
  }
  // The map keeps what it holds from frame to frame, read through the matrix it was drawn with:
  // only the tiles under casters that moved, came or went are drawn again, so standing shadows
  // cost nothing and moving ones are never late. Another scene, or a view that crossed into
  // another cell, or a new sun, gets a whole new map.
  if (!shadows) shadow_map_.reset();
  const bool whole_map = shadows && (!shadow_map_ || shadow_map_->scene != &scene || shadow_map_->matrix != light_matrix ||
                                     shadow_map_->tier != quality_.shadows);
  if (whole_map) shadow_map_ = ShadowMap{&scene, light_matrix, quality_.shadows};
  if (shadows) update_casters(light_matrix, light_eye, reach, whole_map);
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);

  int calls = 0;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Faces turned away from the camera are hidden, and those turned away from the sun are in its
  // shadow anyway, so both passes draw front faces only.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes wind counter-clockwise in a right-handed frame; seen through the left-handed views of
  // the camera and the sun they arrive clockwise.
  glFrontFace(GL_CW);
  if (shadows && !caster_draws_.empty()) calls += draw_casters(light_matrix, target);
  clear();

  const float fog_scale = fog ? 1.0f / (env.fog_end - env.fog_start) : 0.0f;
  for (const GLuint p : lit_programs_) {
    glUseProgram(p);
    glUniformMatrix4fv(glGetUniformLocation(p, "u_view_projection"), 1, GL_FALSE, glm::value_ptr(view_projection));
    if (shadow_map_)
      glUniformMatrix4fv(glGetUniformLocation(p, "u_light_matrix"), 1, GL_FALSE, glm::value_ptr(shadow_map_->matrix));
    glUniform3fv(glGetUniformLocation(p, "u_eye"), 1, glm::value_ptr(eye));
    glUniform3fv(glGetUniformLocation(p, "u_sun_direction"), 1, glm::value_ptr(sun));
    glUniform3fv(glGetUniformLocation(p, "u_sun_colour"), 1, glm::value_ptr(env.sun_colour));
    glUniform3fv(glGetUniformLocation(p, "u_ambient"), 1, glm::value_ptr(env.ambient));
    glUniform3fv(glGetUniformLocation(p, "u_sky"), 1, glm::value_ptr(env.sky));
    glUniform2f(glGetUniformLocation(p, "u_fog"), fog_scale, -env.fog_start * fog_scale);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadow_texture_);
  calls += draw_batches(view_batches_, true);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  return calls;
}

void ScenePass::draw_reference(std::size_t triangles, int width, int height) {
  // Boxes in a square grid that just fills the view once, lit plainly: every triangle of the
  // frame in one call, with no sorting, culling, patterns, shadows or state changes between.
  const Mesh& box = meshes_[int(ShapeKind::kBox)][0];
  const std::size_t boxes = std::max<std::size_t>(1, triangles / std::size_t(box.index_count / 3));
  const int side = int(std::ceil(std::sqrt(double(boxes))));
  std::vector<Instance> grid(boxes);
  const float cell = 2.0f / float(side);
  for (std::size_t i = 0; i < boxes; ++i) {
    const glm::mat4 m = glm::scale(
        glm::translate(glm::mat4(1.0f), Vec3(-1 + cell * (float(i % side) + 0.5f), -1 + cell * (float(i / side) + 0.5f), 0)),
        Vec3(cell, cell, cell * 0.01f));
    std::memcpy(grid[i].model, glm::value_ptr(m), sizeof grid[i].model);
    const float colour[4] = {0.6f, 0.6f, 0.6f, 0.0f};
    std::memcpy(grid[i].colour, colour, sizeof colour);
  }
  glViewport(0, 0, width, height);
  glClearColor(0.5f, 0.6f, 0.8f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // Front faces only, as the frame draws them: each pixel is shaded once.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(grid.size() * sizeof(Instance)), grid.data(), GL_STREAM_DRAW);
  const GLuint p = lit_programs_[0];
  glUseProgram(p);
  // Clip space is the grid's own space, looked at straight on.
  const glm::mat4 identity(1.0f);
  glUniformMatrix4fv(glGetUniformLocation(p, "u_view_projection"), 1, GL_FALSE, glm::value_ptr(identity));
  glUniform3f(glGetUniformLocation(p, "u_sun_direction"), 0, 0, 1);
  glUniform3f(glGetUniformLocation(p, "u_sun_colour"), 0.7f, 0.7f, 0.7f);
  glUniform3f(glGetUniformLocation(p, "u_ambient"), 0.3f, 0.3f, 0.3f);
  glUniform2f(glGetUniformLocation(p, "u_fog"), 0, 0);
  bind_instances(box, 0);
  glDrawElementsInstanced(GL_TRIANGLES, box.index_count, GL_UNSIGNED_INT, nullptr, GLsizei(boxes));
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace iron
