#include "platform/image/image_decoder.h"

#include <climits>

// The one translation unit that holds the image decoder; only the formats the game downloads
// are compiled in, which also keeps the parsers exposed to network data few.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace iron {

namespace {
// The decoder trusts the symbol counts of a JPEG's Huffman tables and writes past its tables
// when they add up to more than 256, so such a file is refused before it gets there. Every
// FF C4 pair is read as a table segment, as the decoder would read it, bytes past the end as 0.
bool jpeg_tables_fit(std::string_view bytes) {
  const auto at = [&](std::size_t i) -> unsigned { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
  if (at(0) != 0xFF || at(1) != 0xD8) return true;
  for (std::size_t p = 0; p + 1 < bytes.size(); ++p) {
    if (at(p) != 0xFF || at(p + 1) != 0xC4) continue;
    long left = static_cast<long>(at(p + 2) << 8 | at(p + 3)) - 2;
    std::size_t q = p + 4;
    while (left > 0) {
      if ((at(q) >> 4) > 1 || (at(q) & 15) > 3) break;  // a bad header, where the decoder stops too
      unsigned symbols = 0;
      for (std::size_t i = 1; i <= 16; ++i) symbols += at(q + i);
      if (symbols > 256) return false;
      q += 17 + symbols;
      left -= static_cast<long>(17 + symbols);
    }
  }
  return true;
}

// A PNG chunk longer than the file would have the decoder allocate what the header claims (up
// to 2 GiB) before finding the data missing, and an empty image data chunk has it copy from
// nowhere; neither occurs in a picture worth showing.
bool png_chunks_fit(std::string_view bytes) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.substr(0, 8) != kSignature) return true;
  const auto be32 = [&](std::size_t i) {
    return std::uint32_t{static_cast<unsigned char>(bytes[i])} << 24 |
           std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 16 |
           std::uint32_t{static_cast<unsigned char>(bytes[i + 2])} << 8 | std::uint32_t{static_cast<unsigned char>(bytes[i + 3])};
  };
  for (std::size_t p = 8; p + 8 <= bytes.size();) {
    const std::uint32_t length = be32(p);
    const std::string_view type = bytes.substr(p + 4, 4);
    if (length > bytes.size() - p - 8) return false;
    if (type == "IDAT" && length == 0) return false;
    if (type == "IEND") break;
    p += std::size_t{12} + length;
  }
  return true;
}
}  // namespace

std::shared_ptr<const Texture> decode_image(std::string_view bytes, std::size_t max_pixels) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  if (!jpeg_tables_fit(bytes) || !png_chunks_fit(bytes)) return nullptr;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The header alone tells the size, so an absurd image is refused before any memory is spent.
  if (!stbi_info_from_memory(data, length, &w, &h, &channels) || w <= 0 || h <= 0) return nullptr;
  if (static_cast<std::size_t>(w) > max_pixels / static_cast<std::size_t>(h)) return nullptr;
  stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!pixels) return nullptr;
  auto texture = std::make_shared<Texture>();
  texture->width = w;
  texture->height = h;
  const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  texture->rgba.assign(pixels, pixels + size);
  stbi_image_free(pixels);
  return texture;
}

std::shared_ptr<const Texture> placeholder_texture() {
  static const std::shared_ptr<const Texture> placeholder = [] {
    constexpr int kSize = 8;
    auto t = std::make_shared<Texture>();
    t->width = kSize;
    t->height = kSize;
    t->rgba.reserve(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Magenta and grey squares: unmistakably "missing" on any screen.
        const bool magenta = (x / 2 + y / 2) % 2 == 0;
        const std::uint8_t texel[4] = {static_cast<std::uint8_t>(magenta ? 255 : 96),
                                       static_cast<std::uint8_t>(magenta ? 0 : 96),
                                       static_cast<std::uint8_t>(magenta ? 255 : 96), 255};
        t->rgba.insert(t->rgba.end(), texel, texel + 4);
      }
    return t;
  }();
  return placeholder;
}

std::shared_ptr<const Texture> decode_image_or_placeholder(std::string_view bytes) {
  auto texture = decode_image(bytes);
  return texture ? texture : placeholder_texture();
}

}  // namespace iron
