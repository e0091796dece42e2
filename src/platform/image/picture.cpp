/*
 * Reads single texels with bounds checks and wraps a whole texture as a picture.
 */
#include "platform/image/picture.h"

namespace iron {

std::uint32_t Texture::texel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  // In a texture 3 wide, texel (1, 2) starts at byte (2 * 3 + 1) * 4 = 28.
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  // Catches a pixel buffer shorter than width and height claim.
  if (at + 4 > rgba.size()) return 0;
  return std::uint32_t{rgba[at]} << 24 | std::uint32_t{rgba[at + 1]} << 16 | std::uint32_t{rgba[at + 2]} << 8 |
         std::uint32_t{rgba[at + 3]};
}

PictureRef whole_picture(std::shared_ptr<const Texture> texture, float pivot_x, float pivot_y) {
  if (!texture || texture->width <= 0 || texture->height <= 0) return nullptr;
  auto p = std::make_shared<Picture>();
  p->width = static_cast<float>(texture->width);
  p->height = static_cast<float>(texture->height);
  p->pivot_x = pivot_x;
  p->pivot_y = pivot_y;
  // Moved last, because the size above is read through this pointer.
  p->texture = std::move(texture);
  return p;
}

}  // namespace iron
