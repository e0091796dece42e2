// Textures made at run time and the UI pictures cut from them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace iron {

/// An 8-bit RGBA texture without mip levels, rows from top to bottom.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< width × height × 4 bytes

  /// The RGBA of texel (x, y) packed as 0xRRGGBBAA; 0 outside the texture.
  std::uint32_t texel(int x, int y) const;
};

/// What a UI image element shows: a rectangle of a texture, in texels, and a pivot as fractions
/// of that rectangle (0, 0 is its lower left corner).
struct Picture {
  std::shared_ptr<const Texture> texture;
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float pivot_x = 0.5f;
  float pivot_y = 0.5f;
  float pixels_per_unit = 100.0f;  ///< the engine's default
};
using PictureRef = std::shared_ptr<const Picture>;

/// A picture of the whole of `texture` with the given pivot; an empty texture gives nullptr.
PictureRef whole_picture(std::shared_ptr<const Texture> texture, float pivot_x, float pivot_y);

}  // namespace iron
