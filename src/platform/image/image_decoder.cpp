/*
 * Picks a decoder by the leading bytes of the data and passes the limits on to it. A null result
 * means failure, which decode_image_or_placeholder replaces with one shared checked texture.
 */
#include "platform/image/image_decoder.h"

#include "platform/image/image_formats.h"

namespace iron {

std::shared_ptr<Texture> decode_image(std::string_view bytes, const DecodeLimits& limits) {
  if (detail::looks_like_png(bytes)) return detail::decode_png(bytes, limits);
  if (detail::looks_like_jpeg(bytes)) return detail::decode_jpeg(bytes, limits);
  return nullptr;
}

std::shared_ptr<const Texture> placeholder_texture() {
  // Built on the first call only; the language runs this initialiser once even when several
  // threads reach it together.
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
        // Squares are two texels wide: (1, 1) sums to 0 + 0 and is magenta, (2, 1) to 1 + 0 and is
        // grey.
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
