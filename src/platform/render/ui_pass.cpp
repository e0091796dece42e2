/*
 * Draws the user interface of a frame in two stages. draw() first walks the objects that show, in
 * drawing order, and turns each into flat, glyph and picture quads in window pixels; all pass
 * through quad(), which clips and premultiplies them, into batches_. It then flattens the batches
 * into one vertex buffer and makes one draw call per batch. The constructor needs a current OpenGL
 * context, as it builds the programs and the glyph atlas. A font that fails leaves glyphs_ empty:
 * texts are then skipped and everything else still draws.
 */
#include "platform/render/ui_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

#include "platform/animation/animator.h"
#include "platform/scene.h"
#include "platform/ui/controls.h"
#include "platform/ui/sight.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"

namespace iron {

namespace {

constexpr char32_t kFirstChar = 32;
constexpr int kCharCount = 224;  // printable ASCII and Latin-1
// Symbols beyond Latin-1 that the game's own texts use (the objective line's tick, the result's stars).
constexpr std::array<int, 3> kExtraChars = {0x2713, 0x2717, 0x2605};
// Glyphs are rasterised once at this size and scaled by pixel_size / kBakedPixels when drawn, so
// text of 24 pixels uses a factor of 0.5.
constexpr float kBakedPixels = 48.0f;
constexpr int kAtlasSize = 1024;
// Must agree with the attribute sizes set in the constructor and with the order in which draw()
// writes a vertex.
constexpr int kFloatsPerVertex = 8;  // x y, u v, r g b a
constexpr float kPulsesPerSecond = 1.2f;

// Maps window pixels to clip space and flips y, since pixels count down from the top: in an 800 by
// 600 window, (200, 150) becomes (-0.5, 0.5).
const char* kVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform vec2 u_screen;
out vec2 v_uv;
// A quad has one colour: taken from one vertex instead of interpolated over its pixels.
flat out vec4 v_colour;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// FILL is defined per program (see UiPass::Fill): flat quads, most of the UI's pixels, sample
// no texture, which is most of what a pixel costs the software rasteriser. Colours come out
// premultiplied by their alpha: the rasteriser blends those (one, one minus source alpha) at less
// cost per pixel than it blends by the source's alpha, to the same picture.
const char* kFragment = R"(
in vec2 v_uv;
flat in vec4 v_colour;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() {
#if FILL == 1
  o_colour = v_colour * texture(u_texture, v_uv).x;
#elif FILL == 2
  vec4 t = texture(u_texture, v_uv);
  o_colour = v_colour * vec4(t.rgb * t.a, t.a);
#else
  o_colour = v_colour;
#endif
}
)";

std::vector<char32_t> decode_utf8(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of bytes that follow. A stray continuation byte,
    // or a sequence cut off by the end of the string, is skipped one byte at a time and yields no
    // character.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload, and each following byte adds six bits: E2 9C 93
    // gives 2, then 0x9C, then 0x2713.
    char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

glm::vec4 with_alpha(Vec3 c, float a) { return {c.x, c.y, c.z, a}; }

/// What the window makes of a colour: each channel within 0 … 1.
glm::vec4 clamped(glm::vec4 c) { return glm::clamp(c, 0.0f, 1.0f); }

/// `top` blended over `under` (neither premultiplied): the colour of the two drawn one after the
/// other, as one.
glm::vec4 over(glm::vec4 top, glm::vec4 under) {
  // Both are clamped before mixing, as quad() would clamp them if they were drawn one by one;
  // otherwise a channel above 1 would spill into the mix.
  top = clamped(top), under = clamped(under);
  // White at alpha 0.5 over black at 0.5 gives alpha 0.75 and a grey of 0.5 / 0.75, about 0.67.
  // The division undoes the premultiplying, which quad() applies later; the test below keeps it
  // from dividing by zero.
  const float a = top.w + under.w * (1 - top.w);
  if (a <= 0) return glm::vec4(0);
  return {(Vec3(top) * top.w + Vec3(under) * under.w * (1 - top.w)) / a, a};
}

}  // namespace

UiPass::UiPass(const std::filesystem::path& font) {
  // The index is the value of Fill and of Key::fill, so the order of the enum, the FILL branches
  // in the fragment shader and programs_ must stay in step.
  for (int fill = 0; fill < kFills; ++fill)
    programs_[fill] = gl::program(kVertex, "#define FILL " + std::to_string(fill) + "\n" + kFragment);
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  const int sizes[] = {2, 2, 4};
  std::size_t offset = 0;
  // The attributes start at bytes 0, 8 and 16 of a 32-byte vertex. The vertex array remembers them
  // together with buffer_, so draw() need not set them again.
  for (GLuint a = 0; a < 3; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    offset += sizes[a] * sizeof(float);
  }
  glBindVertexArray(0);
  load_font(font);
}

UiPass::~UiPass() {
  // If the font failed, atlas_ is still 0, which glDeleteTextures ignores.
  glDeleteTextures(1, &atlas_);
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
  for (GLuint p : programs_) glDeleteProgram(p);
}

void UiPass::load_font(const std::filesystem::path& font) {
  std::ifstream in(font, std::ios::binary);
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    font_problem_ = "no usable font at " + font.string() + " (package fonts-dejavu-core); texts are not drawn";
    return;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = ascent * stbtt_ScaleForPixelHeight(&info, kBakedPixels);

  std::vector<unsigned char> pixels(kAtlasSize * kAtlasSize);
  // Both ranges write into one array, the extra characters after the first kCharCount entries.
  // glyphs_ copies this order and glyph() computes its indices from it.
  std::vector<stbtt_packedchar> packed(kCharCount + kExtraChars.size());
  std::array<stbtt_pack_range, 2> ranges{};
  ranges[0].font_size = ranges[1].font_size = kBakedPixels;
  ranges[0].first_unicode_codepoint_in_range = kFirstChar;
  ranges[0].num_chars = kCharCount;
  ranges[0].chardata_for_range = packed.data();
  ranges[1].array_of_unicode_codepoints = const_cast<int*>(kExtraChars.data());
  ranges[1].num_chars = kExtraChars.size();
  ranges[1].chardata_for_range = packed.data() + kCharCount;
  stbtt_pack_context pack;
  // The one pixel of padding keeps linear filtering from picking up a neighbouring glyph.
  stbtt_PackBegin(&pack, pixels.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr);
  const bool ok = stbtt_PackFontRanges(&pack, data.data(), 0, ranges.data(), ranges.size());
  stbtt_PackEnd(&pack);
  if (!ok) {
    font_problem_ = "the font at " + font.string() + " does not fit its atlas; texts are not drawn";
    return;
  }
  for (auto& p : packed) {
    constexpr float inv = 1.0f / kAtlasSize;
    // Texture coordinates are scaled to 0 … 1, while the offsets and the advance stay in baked
    // pixels for glyph_quad() and text_width() to scale.
    glyphs_.push_back({p.x0 * inv, p.y0 * inv, p.x1 * inv, p.y1 * inv, p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance});
  }
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Finds a character's place in glyphs_: 'A' (65) is at 33 and the star 0x2605 at 224 + 2 = 226.
// Null means there is no glyph, and callers skip the character.
const UiPass::Glyph* UiPass::glyph(char32_t c) const {
  if (glyphs_.empty()) return nullptr;
  if (c >= kFirstChar && c < kFirstChar + kCharCount) return &glyphs_[c - kFirstChar];
  const auto extra = std::find(kExtraChars.begin(), kExtraChars.end(), int(c));
  return extra == kExtraChars.end() ? nullptr : &glyphs_[kCharCount + (extra - kExtraChars.begin())];
}

void UiPass::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, glm::vec4 c,
                  Fill fill, GLuint texture) {
  const float cx0 = std::max(x0, clip_.x), cy0 = std::max(y0, clip_.y);
  const float cx1 = std::min(x1, clip_.x + clip_.w), cy1 = std::min(y1, clip_.y + clip_.h);
  // Getting past this test also means x1 > x0 and y1 > y0, so the divisions in u and v below
  // cannot be by zero.
  if (cx1 <= cx0 || cy1 <= cy0 || c.w <= 0) return;
  // Cuts the texture along with the quad instead of squeezing it: a quad from 0 to 100 clipped at
  // 25 starts a quarter of the way from u0 to u1.
  auto u = [&](float x) { return u0 + (u1 - u0) * (x - x0) / (x1 - x0); };
  auto v = [&](float y) { return v0 + (v1 - v0) * (y - y0) / (y1 - y0); };
  c = clamped(c);
  batches_.add({int(fill), texture},
               {cx0, cy0, cx1, cy1, u(cx0), v(cy0), u(cx1), v(cy1), glm::vec4(Vec3(c) * c.w, c.w)});
}

// Marks must lie within the base, because their edges also bound bands, and every band is filled
// across the base's full width. For a button 50 high with marks at 0 to 6 and 45 to 50, the bands
// are 0–6, 6–45 and 45–50.
void UiPass::marked_rect(const Layer& base, std::initializer_list<Layer> marks) {
  const UiBox& b = base.box;
  // Bands between the marks' top and bottom edges; each mark spans whole bands.
  std::vector<float> edges = {b.y, b.y + b.h};
  for (const Layer& m : marks) edges.insert(edges.end(), {m.box.y, m.box.y + m.box.h});
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<const Layer*> across;
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const float top = edges[i], bottom = edges[i + 1];
    across.clear();
    for (const Layer& m : marks)
      if (m.box.w > 0 && m.box.y <= top && m.box.y + m.box.h >= bottom) across.push_back(&m);
    std::sort(across.begin(), across.end(), [](const Layer* l, const Layer* r) { return l->box.x < r->box.x; });
    // x is where the band is filled up to: base colour runs to the next mark, the mark follows in
    // its blended colour, and the rest is base again. Gaps of no width are dropped by rect().
    float x = b.x;
    for (const Layer* m : across) {
      rect(x, top, m->box.x - x, bottom - top, base.colour);
      rect(m->box.x, top, m->box.w, bottom - top, over(m->colour, base.colour));
      x = m->box.x + m->box.w;
    }
    rect(x, top, b.x + b.w - x, bottom - top, base.colour);
  }
}

void UiPass::rect(float x, float y, float w, float h, glm::vec4 c) {
  if (w > 0 && h > 0) quad(x, y, x + w, y + h, 0, 0, 1, 1, c, Fill::kFlat, 0);
}

bool UiPass::picture(const Picture& p, float x, float y, float w, float h, float fill, float opacity) {
  const GLuint texture = pictures_.get(p.texture);
  // False tells the caller to draw its flat colour instead. A picture with a fill of 0 still
  // returns true, so nothing is drawn in its place.
  if (!texture) return false;
  // The picture's rectangle in texels, counted in the texture's rows (top row first).
  const float tw = float(p.texture->width), th = float(p.texture->height);
  const float u0 = p.x / tw, v0 = p.y / th, u1 = (p.x + p.width) / tw, v1 = (p.y + p.height) / th;
  if (w * fill > 0 && h > 0)
    quad(x, y, x + w * fill, y + h, u0, v0, u0 + (u1 - u0) * fill, v1, glm::vec4(1, 1, 1, opacity), Fill::kPicture,
         texture);
  return true;
}

void UiPass::glyph_quad(const Glyph& g, float pen_x, float baseline, float k, glm::vec4 c) {
  quad(pen_x + g.x0 * k, baseline + g.y0 * k, pen_x + g.x1 * k, baseline + g.y1 * k, g.u0, g.v0, g.u1, g.v1, c,
       Fill::kGlyph, atlas_);
}

// Characters without a glyph add nothing, just as text() skips them when drawing, so centred lines
// stay centred.
float UiPass::text_width(const std::vector<char32_t>& chars, float k) const {
  float w = 0;
  for (char32_t c : chars)
    if (const Glyph* g = glyph(c)) w += g->advance * k;
  return w;
}

void UiPass::text(const std::string& utf8, float x, float y, float w, float h, float pixel_size, glm::vec4 colour) {
  if (glyphs_.empty() || utf8.empty()) return;
  const float k = pixel_size / kBakedPixels;
  // Greedy word wrap; a word wider than the box gets a line of its own and runs over.
  std::vector<std::vector<char32_t>> lines(1);
  std::vector<char32_t> word;
  // Tries the word at the end of the last line and starts a new line if that is too wide. Empty
  // words are ignored, so repeated spaces collapse into one.
  auto place_word = [&] {
    if (word.empty()) return;
    std::vector<char32_t> joined = lines.back();
    if (!joined.empty()) joined.push_back(U' ');
    joined.insert(joined.end(), word.begin(), word.end());
    if (!lines.back().empty() && text_width(joined, k) > w)
      lines.push_back(word);
    else
      lines.back() = std::move(joined);
    word.clear();
  };
  for (char32_t c : decode_utf8(utf8)) {
    if (c == U'\n') {
      place_word();
      // Added even when no word was pending, so two newlines in a row leave a blank line.
      lines.emplace_back();
    } else if (c == U' ') {
      place_word();
    } else {
      word.push_back(c);
    }
  }
  place_word();
  const float line_height = pixel_size * 1.2f;
  // Centres the block of lines, then the text within its line. Two lines of 20 pixels in a box 100
  // high are 24 apart and start at 26 + 2 = 28 below y.
  const float top = y + (h - line_height * lines.size()) / 2 + (line_height - pixel_size) / 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    float pen = x + (w - text_width(lines[i], k)) / 2;
    const float baseline = top + i * line_height + ascent_ * k;
    for (char32_t c : lines[i]) {
      const Glyph* g = glyph(c);
      if (!g) continue;
      glyph_quad(*g, pen, baseline, k, colour);
      pen += g->advance * k;
    }
  }
}

int UiPass::draw(const Scene& scene, const UiInput& input, int width, int height) {
  const UiScreen screen = ui_screen(width, height);
  const float s = screen.scale;
  batches_.clear();
  pictures_.sweep();
  for (SceneObject* o : ui_draw_order(scene)) {
    // What does not show is neither drawn nor touched; its children still draw on their own.
    if (!ui_shows(*o)) continue;
    const UiRect& r = *o->get<UiRect>();
    const UiBox b = ui_box(*o, screen);
    const UiBox clip = ui_clip(*o, screen);
    // quad() cuts everything against clip_, so it must be set before anything of this object is
    // drawn.
    clip_ = {clip.x * s, clip.y * s, clip.w * s, clip.h * s};
    float x = b.x * s, y = b.y * s;
    const float w = b.w * s, h = b.h * s;
    float text_alpha = 1.0f;
    // The branches below try stick, button, slider and image in that order. A disabled control
    // falls through: a disabled button shows as its Image if it has one, otherwise as a plain
    // rect.
    const auto* button = o->get<Button>();
    const auto* hold = o->get<HoldButton>();
    const auto* stick = o->get<Joystick>();
    const auto* slider = o->get<Slider>();
    const auto* image = o->get<Image>();
    const Picture* shown = image && image->sprite ? image->sprite.get() : nullptr;
    // A control with a picture shows it in place of its flat face, under its marks.
    const auto face = [&](float fx, float fy, glm::vec4 colour, std::initializer_list<Layer> marks = {}) {
      // Only the alpha of `colour` reaches a picture. Its marks are blended over it as quads of
      // their own, since a mix with a texture cannot be worked out ahead as marked_rect() does for
      // flat colours.
      if (!(shown && picture(*shown, fx, fy, w, h, 1.0f, colour.w))) return marked_rect({{fx, fy, w, h}, colour}, marks);
      for (const Layer& m : marks) rect(m.box.x, m.box.y, m.box.w, m.box.h, m.colour);
    };
    if (stick && stick->enabled()) {
      // The base, and the thumb where the stick is pushed (y up on the stick, down on screen).
      const float knob = std::min(w, h) * 0.4f;
      // The thumb travels (w - knob) / 2 either way: on a base 200 wide it is 80 wide, rests at 60
      // and at x = 1 reaches 120, its right side on the base's edge.
      face(x, y, with_alpha(r.colour, r.opacity),
           {{{x + (w - knob) / 2 + stick->x() * (w - knob) / 2, y + (h - knob) / 2 - stick->y() * (h - knob) / 2, knob,
              knob},
             glm::vec4(0.9f, 0.9f, 0.95f, 0.8f * r.opacity)}});
    } else if ((button && button->enabled()) || (hold && hold->enabled())) {
      if (button && !button->pressable) {
        // Not pressable: washed out and grey, whatever its colour.
        const float grey = 0.25f + 0.5f * glm::dot(r.colour, Vec3(0.3f, 0.59f, 0.11f));
        // The weights of the grey add up to 1, so it runs from 0.25 for black to 0.75 for white.
        face(x, y, glm::vec4(grey, grey, grey, 0.45f * r.opacity));
        text_alpha = 0.5f;
      } else if (input.held(*o)) {
        // Held down: darker and sunk a little, without the raised edge.
        y += 3 * s;
        // The shifted y is also used for the text below, so the label sinks with the face; clip_
        // stays where it was.
        face(x, y, with_alpha(r.colour * 0.55f, r.opacity));
      } else {
        // A lit top edge and a shaded bottom one.
        face(x, y, with_alpha(r.colour, r.opacity),
             {{{x, y, w, h * 0.12f}, with_alpha(glm::min(r.colour * 1.4f + 0.15f, Vec3(1.0f)), r.opacity)},
              {{x, y + h * 0.9f, w, h * 0.1f}, with_alpha(r.colour * 0.6f, r.opacity)}});
      }
    } else if (slider && slider->enabled()) {
      const float span = slider->max_value - slider->min_value;
      // An empty or reversed range puts the knob at the left end instead of dividing by zero.
      const float t = span > 0 ? (slider->value() - slider->min_value) / span : 0.0f;
      rect(x, y + h * 0.35f, w, h * 0.3f, with_alpha(r.colour * 0.5f, r.opacity));
      rect(x, y + h * 0.35f, w * t, h * 0.3f, with_alpha(r.colour, r.opacity));
      const float knob = h;
      // The knob moves over w - knob, so it stays within the rect for t from 0 to 1. With w = 200,
      // h = 20 and t = 0.5 it covers 90 to 110, centred on the end of the filled part.
      rect(x + t * (w - knob), y, knob, knob, glm::vec4(0.95f, 0.95f, 0.95f, r.opacity));
    } else if (image) {
      // Without a drawable picture an image shows as its rect's colour.
      if (!(shown && picture(*shown, x, y, w, h, image->fill(), r.opacity)))
        rect(x, y, w * image->fill(), h, with_alpha(r.colour, r.opacity));
    } else {
      rect(x, y, w, h, with_alpha(r.colour, r.opacity));
    }
    if (const auto* anim = o->get<Animator>(); anim && anim->is_live() && anim->current() == "Pulse") {
      // A pulsing control glows along its edge, so the eye finds it (the next mission to play).
      const float glow = 0.5f + 0.5f * std::sin(float(anim->state_time()) * kPulsesPerSecond * 6.2831853f);
      // From 3 to 10 reference pixels wide as glow goes from 0 to 1.
      const float edge = (3 + 7 * glow) * s;
      const glm::vec4 gold(1.0f, 0.85f, 0.3f, 0.35f + 0.6f * glow);
      rect(x, y, w, edge, gold);
      rect(x, y + h - edge, w, edge, gold);
      // The side strips leave out the corners, which the top and bottom ones cover; the
      // translucent gold would otherwise be blended twice there.
      rect(x, y + edge, edge, h - 2 * edge, gold);
      rect(x + w - edge, y + edge, edge, h - 2 * edge, gold);
    }
    text(ui_words(*o), x, y, w, h, r.font_size * s, with_alpha(r.text_colour, text_alpha));
  }
  const auto& batches = batches_.batches();
  if (batches.empty()) return 0;
  vertices_.clear();
  for (const auto& batch : batches)
    for (const UiQuad& q : batch.quads) {
      const glm::vec4 c = q.colour;
      // Two triangles sharing a diagonal. All six vertices carry the same colour, so it does not
      // matter which of them the flat v_colour is taken from.
      const float corners[6][4] = {{q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y0, q.u1, q.v0}, {q.x1, q.y1, q.u1, q.v1},
                                   {q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y1, q.u1, q.v1}, {q.x0, q.y1, q.u0, q.v1}};
      for (auto& p : corners) vertices_.insert(vertices_.end(), {p[0], p[1], p[2], p[3], c.x, c.y, c.z, c.w});
    }
  glViewport(0, 0, width, height);
  // Quads are layered by draw order alone. Depth testing is still off on return, whereas blending
  // is switched off again at the end.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Uniforms belong to a program, so each one needs the window size.
  for (GLuint p : programs_) {
    glUseProgram(p);
    glUniform2f(glGetUniformLocation(p, "u_screen"), float(width), float(height));
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
  // Counted in vertices, in the order the batches were flattened above: batches of 3 and 2 quads
  // draw 18 vertices from 0, then 12 from 18.
  GLint first = 0;
  for (const auto& batch : batches) {
    const auto count = GLsizei(batch.quads.size() * 6);
    glUseProgram(programs_[batch.key.fill]);
    glBindTexture(GL_TEXTURE_2D, batch.key.texture);
    glDrawArrays(GL_TRIANGLES, first, count);
    first += count;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  return int(batches.size());
}

}  // namespace iron
