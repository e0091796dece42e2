// Labels the controls on a screenshot of the game, for the README's picture of the HUD. The game
// says where each control is drawn (its console's `visible <name>` lines, read from standard
// input); a labels file says what to write beside which control:
//   <name> TAB <above|below|left|right> TAB <label>      ('#' starts a comment line)
//   ironpolis --script hud.txt ... | ironpolis_label_picture --labels hud_labels.txt --in a.png --out b.png
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <stb/stb_truetype.h>

#include "platform/image/image_decoder.h"
#include "platform/render/font_lookup.h"
#include "platform/render/renderer.h"

namespace {

// Reads the labels file and the game's rectangles into two maps keyed by control name, scales the
// rectangles to the screenshot, and draws an outline and a text box for each label straight into
// the decoded picture. Canvas does the pixel work, Font measures and draws text through it, and
// place decides where a box goes. The output is written only after everything is drawn, so an
// error before that leaves no new picture.
constexpr float kReferenceWidth = 1280;  // the console's rectangles are in reference pixels
constexpr float kTextPixels = 19;
// kPad is the space between a label's text and the edge of its box, kGap the space between box and
// control.
constexpr int kPad = 5, kGap = 6, kOutline = 3;
constexpr std::uint8_t kMark[3] = {255, 214, 40};   // outlines and label borders
constexpr std::uint8_t kBox[3] = {20, 22, 28};      // label backgrounds

// In picture pixels from the top left; the column x + w and the row y + h are already outside.
struct Rect {
  int x, y, w, h;
};

struct Label {
  std::string side, text;
};

// Draws in place on a picture it doesn't own, so the picture must outlive it.
class Canvas {
 public:
  explicit Canvas(iron::Texture& picture) : p_(picture) {}
  // Clips the rectangle to the picture first, because blend doesn't check its coordinates.
  void fill(Rect r, const std::uint8_t (&rgb)[3], float alpha = 1) {
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, p_.height); ++y)
      for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, p_.width); ++x) blend(x, y, rgb, alpha);
  }
  // The four bars lie inside the rectangle, so an outline doesn't grow past the control. They
  // overlap at the corners, which doesn't show because they are opaque.
  void frame(Rect r, int thickness, const std::uint8_t (&rgb)[3]) {
    fill({r.x, r.y, r.w, thickness}, rgb);
    fill({r.x, r.y + r.h - thickness, r.w, thickness}, rgb);
    fill({r.x, r.y, thickness, r.h}, rgb);
    fill({r.x + r.w - thickness, r.y, thickness, r.h}, rgb);
  }
  // Moves each colour channel towards `rgb` by `alpha` and leaves the picture's own alpha alone. A
  // channel of 200 blended with 20 at 0.88 gives 200 - 158.4 = 41.6, stored as 42. The caller must
  // keep x and y inside the picture.
  void blend(int x, int y, const std::uint8_t (&rgb)[3], float alpha) {
    std::uint8_t* px = &p_.rgba[(std::size_t(y) * p_.width + x) * 4];
    for (int c = 0; c < 3; ++c) px[c] = std::uint8_t(std::lround(px[c] + (rgb[c] - px[c]) * alpha));
  }
  int width() const { return p_.width; }
  int height() const { return p_.height; }

 private:
  iron::Texture& p_;
};

class Font {
 public:
  explicit Font(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), {});
    const auto* bytes = reinterpret_cast<const unsigned char*>(data_.data());
    if (data_.empty() || !stbtt_InitFont(&info_, bytes, stbtt_GetFontOffsetForIndex(bytes, 0)))
      throw std::runtime_error("cannot read the font " + file);
    // Scales the font so that ascent to descent spans kTextPixels, which is why height() can
    // return that constant.
    scale_ = stbtt_ScaleForPixelHeight(&info_, kTextPixels);
    int descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_, &ascent_, &descent, &gap);
  }
  // Adds up the same advances that draw uses, without kerning, so a box sized from it fits the
  // text. Each byte is taken as one code point, which suits ASCII labels. Rounding up keeps the
  // last fraction of a pixel.
  int width(const std::string& text) const {
    int advance = 0, bearing = 0;
    float w = 0;
    for (unsigned char ch : text) {
      stbtt_GetCodepointHMetrics(&info_, ch, &advance, &bearing);
      w += advance * scale_;
    }
    return int(std::ceil(w));
  }
  int height() const { return int(kTextPixels); }
  void draw(Canvas& canvas, int x, int y, const std::string& text, const std::uint8_t (&rgb)[3]) const {
    float pen = float(x);
    // `y` is the top of the text line, while glyph offsets count from the baseline, so the ascent
    // is added once here.
    const int baseline = y + int(std::lround(ascent_ * scale_));
    for (unsigned char ch : text) {
      int w = 0, h = 0, dx = 0, dy = 0;
      // The bitmap holds coverage from 0 to 255, used below as alpha for smooth edges. A space has
      // an empty bitmap, so only its advance counts.
      unsigned char* glyph = stbtt_GetCodepointBitmap(&info_, scale_, scale_, ch, &w, &h, &dx, &dy);
      for (int gy = 0; gy < h; ++gy)
        for (int gx = 0; gx < w; ++gx) {
          const int px = int(pen) + dx + gx, py = baseline + dy + gy;
          if (px >= 0 && py >= 0 && px < canvas.width() && py < canvas.height() && glyph[gy * w + gx])
            canvas.blend(px, py, rgb, glyph[gy * w + gx] / 255.0f);
        }
      stbtt_FreeBitmap(glyph, nullptr);
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&info_, ch, &advance, &bearing);
      // The pen stays fractional between glyphs, so rounding doesn't add up along the text.
      pen += advance * scale_;
    }
  }

 private:
  // stb_truetype keeps a pointer into these bytes, so they must stay unchanged for as long as
  // info_ is used.
  std::string data_;
  stbtt_fontinfo info_{};
  float scale_ = 1;
  int ascent_ = 0;
};

std::map<std::string, Label> read_labels(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file);
  std::map<std::string, Label> labels;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, side, text;
    // The last field runs to the end of the line, so a label may contain tabs, but an empty one is
    // refused.
    if (!std::getline(fields, name, '\t') || !std::getline(fields, side, '\t') || !std::getline(fields, text) ||
        (side != "above" && side != "below" && side != "left" && side != "right"))
      throw std::runtime_error(file + ": not <name> TAB <above|below|left|right> TAB <label>: " + line);
    // If a name comes twice, the later line wins.
    labels[name] = {side, text};
  }
  return labels;
}

/// The drawn rectangles of `visible` lines: "visible <name> drawn=1 rect=<x>,<y>,<w>,<h> covered=…".
std::map<std::string, Rect> read_rects(std::istream& in, float scale) {
  std::map<std::string, Rect> rects;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string verb, name, drawn, rect;
    // Other console output may be mixed in, so a line that doesn't match is skipped and not
    // treated as an error.
    if (!(words >> verb >> name >> drawn >> rect) || verb != "visible" || drawn != "drawn=1") continue;
    float x, y, w, h;
    if (std::sscanf(rect.c_str(), "rect=%f,%f,%f,%f", &x, &y, &w, &h) != 4) continue;
    // On a picture 1920 wide the scale is 1.5, so rect=100,40,64,32 becomes 150,60,96,48.
    rects[name] = {int(x * scale), int(y * scale), int(w * scale), int(h * scale)};
  }
  return rects;
}

// Starts from "above", centred on the control, and the other sides change only what differs. Text
// 60 wide gives a box of 70 by 29; above a control at 100,40 that is 50 wide, it lands at 90,5.
Rect place(Rect control, const Label& label, const Font& font, const Canvas& canvas) {
  const int w = font.width(label.text) + 2 * kPad, h = font.height() + 2 * kPad;
  Rect box{control.x + (control.w - w) / 2, control.y - kGap - h, w, h};
  if (label.side == "below") box.y = control.y + control.h + kGap;
  if (label.side == "left" || label.side == "right") {
    box.y = control.y + (control.h - h) / 2;
    box.x = label.side == "left" ? control.x - kGap - w : control.x + control.w + kGap;
  }
  // Pushes a box near the border back into the picture, where it may cover part of its control.
  // The box must not be larger than the picture, as std::clamp needs its limits in order.
  box.x = std::clamp(box.x, 0, canvas.width() - w);
  box.y = std::clamp(box.y, 0, canvas.height() - h);
  return box;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Labels the controls on a screenshot of the game", "ironpolis_label_picture"};
  std::string labels_file, in_file, out_file;
  cli.add_option("--labels", labels_file, "What to write beside which control")->required();
  cli.add_option("--in", in_file, "The screenshot (PNG)")->required();
  cli.add_option("--out", out_file, "The labelled picture to write (PNG)")->required();
  CLI11_PARSE(cli, argc, argv);
  try {
    std::ifstream in(in_file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto picture = iron::decode_image(bytes);
    if (!picture) throw std::runtime_error("cannot read the picture " + in_file);
    const auto labels = read_labels(labels_file);
    // Reads standard input to its end, so drawing starts only once the game's output is closed.
    const auto rects = read_rects(std::cin, float(picture->width) / kReferenceWidth);
    const Font font(iron::find_font_file("DejaVu Sans").string());
    Canvas canvas(*picture);
    // Outlines first, so that no outline crosses a label.
    for (const auto& [name, label] : labels) {
      const auto at = rects.find(name);
      if (at == rects.end()) throw std::runtime_error("the game drew no " + name + " (no 'visible " + name + "' line)");
      canvas.frame(at->second, kOutline, kMark);
    }
    for (const auto& [name, label] : labels) {
      // at() finds every name here, because the first loop has already stopped on a missing one.
      const Rect box = place(rects.at(name), label, font, canvas);
      canvas.fill(box, kBox, 0.88f);
      canvas.frame(box, 1, kMark);
      font.draw(canvas, box.x + kPad, box.y + kPad, label.text, kMark);
    }
    if (!iron::write_png(out_file, picture->width, picture->height, picture->rgba))
      throw std::runtime_error("cannot write " + out_file);
  } catch (const std::exception& e) {
    std::cerr << "ironpolis_label_picture: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
