#include "platform/image/image_decoder.h"
#include "targets/check.h"
#include "targets/targets.h"

namespace fuzz {

void picture_decoder(std::string_view bytes) {
  // Fewer pixels than the game allows keeps each run short; every path is the same.
  const iron::DecodeLimits limits{.max_pixels = 1 << 20, .max_width = 300, .max_height = 200};
  const auto texture = iron::decode_image(bytes, limits);
  if (!texture) return;
  FUZZ_CHECK(texture->width > 0 && texture->width <= limits.max_width);
  FUZZ_CHECK(texture->height > 0 && texture->height <= limits.max_height);
  FUZZ_CHECK(texture->rgba.size() == static_cast<std::size_t>(texture->width) * texture->height * 4);
}

}  // namespace fuzz
