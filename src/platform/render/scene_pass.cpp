#include "platform/render/scene_pass.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/meshes.h"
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
out vec3 v_world;
out vec3 v_normal;
out vec3 v_local;
out vec3 v_extent;
out vec4 v_colour;
out vec4 v_light;
void main() {
  mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 world = m * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = normalize(mat3(transpose(inverse(m))) * a_normal);
  v_extent = vec3(length(i_m0.xyz), length(i_m1.xyz), length(i_m2.xyz));
  v_local = a_position * v_extent;
  v_colour = i_colour;
  v_light = u_light_matrix * world;
  gl_Position = u_view_projection * world;
}
)";

const char* kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec3 v_local;
in vec3 v_extent;
in vec4 v_colour;
in vec4 v_light;
uniform vec3 u_eye;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_colour;
uniform vec3 u_ambient;
uniform vec3 u_sky;
uniform vec2 u_fog;
uniform int u_pattern;
uniform int u_shadows;
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_texel;
out vec4 o_colour;

float pattern(vec3 n) {
  vec3 p = v_local;
  if (u_pattern == 1) return mod(floor(p.x) + floor(p.y) + floor(p.z), 2.0) < 0.5 ? 0.82 : 1.0;
  if (u_pattern == 2) return mod(floor(p.x * 0.5), 2.0) < 0.5 ? 0.8 : 1.0;
  if (u_pattern == 3) {
    if (abs(n.y) > 0.5) return 0.9;
    vec2 q = vec2(abs(n.x) > 0.5 ? p.z : p.x, p.y);
    vec2 cell = fract(q / vec2(3.0, 3.5));
    return (cell.x > 0.2 && cell.x < 0.8 && cell.y > 0.3 && cell.y < 0.8) ? 0.45 : 1.0;
  }
  if (u_pattern == 4) {
    bool line = abs(p.x) < 0.12 && fract(p.z / 6.0) < 0.5;
    bool edge = abs(abs(p.x) - (v_extent.x * 0.5 - 0.4)) < 0.12;
    return (line || edge) ? 3.0 : 1.0;
  }
  return 1.0;
}

float lit_fraction(float facing) {
  if (u_shadows == 0) return 1.0;
  vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float bias = 0.0015 + 0.003 * (1.0 - facing);
  float sum = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 o = vec2(float(i % 2) - 0.5, float(i / 2) - 0.5) * u_shadow_texel;
    sum += texture(u_shadow_map, vec3(p.xy + o, p.z - bias));
  }
  return sum * 0.25;
}

void main() {
  vec3 n = normalize(v_normal);
  float facing = max(dot(n, -u_sun_direction), 0.0);
  vec3 base = v_colour.rgb * pattern(n);
  base = min(base, vec3(1.0));
  vec3 colour = base * (u_ambient + u_sun_colour * facing * lit_fraction(facing));
  float fog = u_fog.y > u_fog.x ? clamp((distance(v_world, u_eye) - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0) : 0.0;
  o_colour = vec4(mix(colour, u_sky, fog), 1.0);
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

const char* kDepthFragment = R"(
out vec4 o_colour;
void main() { o_colour = vec4(1.0); }
)";

glm::mat4 model_matrix(const SceneObject& o, const Shape& s) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
  m = glm::scale(m, o.lossy_scale());
  m = glm::translate(m, s.offset);
  return glm::scale(m, s.size);
}

}  // namespace

ScenePass::ScenePass(int shadow_map_size) : shadow_size_(shadow_map_size) {
  lit_program_ = gl::program(kLitVertex, kLitFragment);
  depth_program_ = gl::program(kDepthVertex, kDepthFragment);
  glGenBuffers(1, &instance_buffer_);
  for (int k = 0; k < kShapeKindCount; ++k) {
    const MeshData data = make_mesh(static_cast<ShapeKind>(k));
    Mesh& mesh = meshes_[k];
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
  }
  glBindVertexArray(0);

  glGenTextures(1, &shadow_texture_);
  glBindTexture(GL_TEXTURE_2D, shadow_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow_size_, shadow_size_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadow_framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ScenePass::~ScenePass() {
  for (auto& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
  }
  glDeleteBuffers(1, &instance_buffer_);
  glDeleteFramebuffers(1, &shadow_framebuffer_);
  glDeleteTextures(1, &shadow_texture_);
  glDeleteProgram(lit_program_);
  glDeleteProgram(depth_program_);
}

void ScenePass::collect(const Scene& scene) {
  struct Item {
    ShapeKind kind;
    int pattern;
    Instance instance;
  };
  std::vector<Item> items;
  for (auto& o : scene.objects()) {
    if (!o->active_in_hierarchy()) continue;
    for (auto& c : o->components()) {
      auto* s = dynamic_cast<const Shape*>(c.get());
      if (!s || !s->enabled()) continue;
      const auto kind = shape_kind_named(s->shape);
      if (!kind) {
        if (unknown_shapes_.insert(s->shape).second)
          std::fprintf(stderr, "ironpolis: unknown shape '%s' on %s is not drawn\n", s->shape.c_str(),
                       o->path().c_str());
        continue;
      }
      Item item{*kind, pattern_named(s->texture), {}};
      std::memcpy(item.instance.model, glm::value_ptr(model_matrix(*o, *s)), sizeof item.instance.model);
      const float colour[4] = {s->colour.x, s->colour.y, s->colour.z, 1.0f};
      std::memcpy(item.instance.colour, colour, sizeof colour);
      items.push_back(item);
    }
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return std::pair(int(a.kind), a.pattern) < std::pair(int(b.kind), b.pattern);
  });
  instances_.clear();
  batches_.clear();
  for (auto& item : items) {
    if (batches_.empty() || batches_.back().kind != item.kind || batches_.back().pattern != item.pattern)
      batches_.push_back({item.kind, item.pattern, instances_.size(), 0});
    instances_.push_back(item.instance);
    ++batches_.back().count;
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

int ScenePass::draw_batches(GLuint program) const {
  int calls = 0;
  const GLint pattern = glGetUniformLocation(program, "u_pattern");
  for (auto& b : batches_) {
    const Mesh& mesh = meshes_[int(b.kind)];
    bind_instances(mesh, b.first);
    if (pattern >= 0) glUniform1i(pattern, b.pattern);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    ++calls;
  }
  glBindVertexArray(0);
  return calls;
}

int ScenePass::draw(const Scene& scene, int width, int height) {
  const Environment& env = scene_environment(scene);
  glViewport(0, 0, width, height);
  glClearColor(env.sky.x, env.sky.y, env.sky.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Camera* camera = active_camera(scene);
  if (!camera) return 0;
  collect(scene);
  if (instances_.empty()) return 0;

  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);

  // The scene's +x is to the right of a camera looking along +z with +y up: a left-handed frame.
  const SceneObject& eye_object = camera->object();
  const Vec3 eye = eye_object.position();
  const Quat turn = eye_object.rotation();
  const Vec3 forward = turn * kForward;
  const glm::mat4 view = glm::lookAtLH(eye, eye + forward, turn * kUp);
  const float aspect = float(width) / float(height);
  const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(std::clamp(camera->fov, 1.0f, 179.0f)), aspect,
                                                     std::max(camera->near, 0.01f),
                                                     std::max(camera->far, camera->near + 0.01f));

  // The shadow map covers a square around the ground the camera looks at; beyond it things are lit.
  const Vec3 sun = glm::normalize(glm::length(env.sun_direction) > 0 ? env.sun_direction : Vec3(0, -1, 0));
  const Vec3 focus = eye + forward * 25.0f;
  const float reach = 60.0f;
  const Vec3 light_up = std::abs(sun.y) > 0.99f ? Vec3(0, 0, 1) : kUp;
  const glm::mat4 light_view = glm::lookAtLH(focus - sun * 150.0f, focus, light_up);
  const glm::mat4 light_matrix = glm::orthoLH_NO(-reach, reach, -reach, reach, 1.0f, 300.0f) * light_view;

  int calls = 0;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  if (env.shadows) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer_);
    glViewport(0, 0, shadow_size_, shadow_size_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depth_program_);
    glUniformMatrix4fv(glGetUniformLocation(depth_program_, "u_light_matrix"), 1, GL_FALSE,
                       glm::value_ptr(light_matrix));
    calls += draw_batches(depth_program_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
  }

  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes wind counter-clockwise in a right-handed frame; seen through the left-handed view they
  // arrive clockwise.
  glFrontFace(GL_CW);
  const GLuint p = lit_program_;
  glUseProgram(p);
  const glm::mat4 view_projection = projection * view;
  glUniformMatrix4fv(glGetUniformLocation(p, "u_view_projection"), 1, GL_FALSE, glm::value_ptr(view_projection));
  glUniformMatrix4fv(glGetUniformLocation(p, "u_light_matrix"), 1, GL_FALSE, glm::value_ptr(light_matrix));
  glUniform3fv(glGetUniformLocation(p, "u_eye"), 1, glm::value_ptr(eye));
  glUniform3fv(glGetUniformLocation(p, "u_sun_direction"), 1, glm::value_ptr(sun));
  glUniform3fv(glGetUniformLocation(p, "u_sun_colour"), 1, glm::value_ptr(env.sun_colour));
  glUniform3fv(glGetUniformLocation(p, "u_ambient"), 1, glm::value_ptr(env.ambient));
  glUniform3fv(glGetUniformLocation(p, "u_sky"), 1, glm::value_ptr(env.sky));
  glUniform2f(glGetUniformLocation(p, "u_fog"), env.fog_start, env.fog_end);
  glUniform1i(glGetUniformLocation(p, "u_shadows"), env.shadows ? 1 : 0);
  glUniform1f(glGetUniformLocation(p, "u_shadow_texel"), 1.0f / float(shadow_size_));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadow_texture_);
  glUniform1i(glGetUniformLocation(p, "u_shadow_map"), 0);
  calls += draw_batches(p);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  return calls;
}

}  // namespace iron
