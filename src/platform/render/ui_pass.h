// The UI part of a frame: panels, images with their fill, buttons in their looks, sliders and
// texts, laid out on the reference screen and scaled to the window, in as few draw calls as the
// overlaps of quads of different fills allow. Internal to the renderer.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/gl.h"
#include "platform/render/picture_textures.h"
#include "platform/render/ui_batches.h"
#include "platform/ui/layout.h"

namespace iron {

class Scene;
class UiInput;

class UiPass {
 public:
  explicit UiPass(const std::filesystem::path& font);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  /// Returns the draw calls made.
  int draw(const Scene& scene, const UiInput& input, int width, int height);
  const std::string& font_problem() const { return font_problem_; }
  /// GL textures held for image pictures.
  std::size_t picture_textures() const { return pictures_.size(); }

 private:
  struct Glyph {
    float u0, v0, u1, v1;        // atlas coordinates, 0 … 1
    float x0, y0, x1, y1;        // quad around the pen at the baked size, pixels
    float advance;
  };
  /// A filled rectangle in window pixels.
  void rect(float x, float y, float w, float h, glm::vec4 colour);
  /// Word-wrapped lines centred in a box of window pixels.
  void text(const std::string& utf8, float x, float y, float w, float h, float pixel_size, glm::vec4 colour);
  void glyph_quad(const Glyph& g, float pen_x, float baseline, float k, glm::vec4 colour);
  float text_width(const std::vector<char32_t>& chars, float k) const;
  const Glyph* glyph(char32_t c) const;
  void load_font(const std::filesystem::path& font);
  /// The picture stretched over a box of window pixels, its left `fill` fraction shown; false
  /// when it has no drawable texture.
  bool picture(const Picture& p, float x, float y, float w, float h, float fill, float opacity);

  /// How a quad is coloured: flat, by the coverage of the glyph atlas, or by a picture; each
  /// has its own program.
  enum class Fill { kFlat, kGlyph, kPicture };
  static constexpr int kFills = 3;
  /// Appends a quad clipped to clip_, its texture coordinates cut to match, coloured as `fill`
  /// says from `texture` (0 for flat quads); `colour` is not premultiplied.
  void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, glm::vec4 colour,
            Fill fill, GLuint texture);
  /// A flat rect of window pixels.
  struct Layer {
    UiBox box;
    glm::vec4 colour;
  };
  /// `base` with flat `marks` over it (inside it and apart from each other), drawn as pieces
  /// side by side that each cover their pixels once, in the colour the marks blended over the
  /// base would give them.
  void marked_rect(const Layer& base, std::initializer_list<Layer> marks);

  GLuint programs_[kFills] = {};  // by fill
  GLuint vao_ = 0, buffer_ = 0, atlas_ = 0;
  UiBox clip_;  // window pixels of what the object being drawn may cover
  UiBatches batches_;
  std::vector<float> vertices_;
  PictureTextures pictures_;
  std::vector<Glyph> glyphs_;  // code points kFirstChar … in order, then kExtraChars
  float ascent_ = 0;           // baked pixels above the baseline
  std::string font_problem_;
};

}  // namespace iron
