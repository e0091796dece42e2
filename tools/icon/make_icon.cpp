// Draws the game's icon, a robot head over the city at dusk, from one list of shapes: as a
// scalable SVG and as a square PNG of any size (anti-aliased by 4×4 samples a pixel).
//   ironpolis_make_icon --svg ironpolis.svg --png ironpolis.png --size 256
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Colour {
  std::uint8_t r, g, b;
};

/// A rounded rectangle (radius 0: square corners; radius half the side: a circle), in units of a
/// 256-unit square.
struct Shape {
  float x, y, w, h, radius;
  Colour colour;
};

// Back to front (a band with square corners squares off the top of each rounded band below it): the dusk sky, the skyline, the robot's head with its visor, eyes and antenna.
const std::vector<Shape> kShapes = {
    {8, 8, 240, 240, 44, {0x1d, 0x2b, 0x53}},
    {8, 128, 240, 120, 44, {0x7e, 0x25, 0x53}},
    {8, 128, 240, 40, 0, {0x7e, 0x25, 0x53}},
    {24, 150, 30, 60, 0, {0x2a, 0x1f, 0x3d}},
    {58, 122, 26, 88, 0, {0x2a, 0x1f, 0x3d}},
    {176, 132, 28, 78, 0, {0x2a, 0x1f, 0x3d}},
    {206, 160, 30, 50, 0, {0x2a, 0x1f, 0x3d}},
    {8, 160, 240, 88, 44, {0x2a, 0x1f, 0x3d}},
    {8, 160, 240, 44, 0, {0x2a, 0x1f, 0x3d}},
    {122, 30, 12, 36, 0, {0xc2, 0xc3, 0xc7}},
    {116, 20, 24, 24, 12, {0xff, 0x00, 0x4d}},
    {70, 60, 116, 112, 24, {0xc2, 0xc3, 0xc7}},
    {58, 92, 16, 44, 6, {0x83, 0x76, 0x9c}},
    {182, 92, 16, 44, 6, {0x83, 0x76, 0x9c}},
    {84, 82, 88, 40, 14, {0x1d, 0x2b, 0x53}},
    {96, 92, 20, 20, 10, {0x29, 0xad, 0xff}},
    {140, 92, 20, 20, 10, {0x29, 0xad, 0xff}},
    {96, 136, 64, 16, 6, {0x5f, 0x57, 0x4f}},
    {104, 140, 8, 8, 0, {0xc2, 0xc3, 0xc7}},
    {124, 140, 8, 8, 0, {0xc2, 0xc3, 0xc7}},
    {144, 140, 8, 8, 0, {0xc2, 0xc3, 0xc7}},
};

bool inside(const Shape& s, float px, float py) {
  if (px < s.x || py < s.y || px > s.x + s.w || py > s.y + s.h) return false;
  const float r = std::min({s.radius, s.w / 2, s.h / 2});
  // Distance past the inner rectangle the corners are rounded around.
  const float dx = std::max({s.x + r - px, 0.0f, px - (s.x + s.w - r)});
  const float dy = std::max({s.y + r - py, 0.0f, py - (s.y + s.h - r)});
  return dx * dx + dy * dy <= r * r;
}

std::string hex(Colour c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

void write_svg(std::ostream& out) {
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
  for (const Shape& s : kShapes) {
    out << "  <rect x=\"" << s.x << "\" y=\"" << s.y << "\" width=\"" << s.w << "\" height=\"" << s.h << '"';
    if (s.radius > 0) out << " rx=\"" << std::min({s.radius, s.w / 2, s.h / 2}) << '"';
    out << " fill=\"" << hex(s.colour) << "\"/>\n";
  }
  out << "</svg>\n";
}

std::vector<std::uint8_t> draw(int size) {
  constexpr int kSamples = 4;
  const float unit = 256.0f / float(size);
  std::vector<std::uint8_t> rgba(std::size_t(size) * std::size_t(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float px = (float(x) + (float(sx) + 0.5f) / kSamples) * unit;
          const float py = (float(y) + (float(sy) + 0.5f) / kSamples) * unit;
          // Every shape is opaque: the topmost one under the sample is its colour.
          for (auto s = kShapes.rbegin(); s != kShapes.rend(); ++s) {
            if (!inside(*s, px, py)) continue;
            r += s->colour.r, g += s->colour.g, b += s->colour.b, covered += 1;
            break;
          }
        }
      }
      std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
      if (covered > 0) {
        p[0] = std::uint8_t(std::lround(r / covered));
        p[1] = std::uint8_t(std::lround(g / covered));
        p[2] = std::uint8_t(std::lround(b / covered));
      }
      p[3] = std::uint8_t(std::lround(255.0f * covered / (kSamples * kSamples)));
    }
  }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Draws the Ironpolis icon."};
  std::string svg, png;
  int size = 256;
  cli.add_option("--svg", svg, "Write the scalable icon here");
  cli.add_option("--png", png, "Write the PNG icon here");
  cli.add_option("--size", size, "Side of the PNG icon in pixels")->check(CLI::Range(16, 1024))->capture_default_str();
  CLI11_PARSE(cli, argc, argv);
  if (!svg.empty()) {
    std::ofstream out(svg);
    write_svg(out);
    if (!out.flush()) {
      std::cerr << "ironpolis_make_icon: cannot write " << svg << '\n';
      return 1;
    }
  }
  if (!png.empty() && !stbi_write_png(png.c_str(), size, size, 4, draw(size).data(), size * 4)) {
    std::cerr << "ironpolis_make_icon: cannot write " << png << '\n';
    return 1;
  }
  return 0;
}
