#include <png.h>

#include <cstring>
#include <optional>
#include <vector>

#include "platform/image/image_formats.h"
#include "platform/image/row_shrinker.h"

namespace iron::detail {

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
// Text and colour-profile chunks are inflated into memory; none of ours needs more.
constexpr png_alloc_size_t kMaxChunkBytes = 1 << 20;

struct Input {
  std::string_view bytes;
  std::size_t at = 0;
};

void read_input(png_structp png, png_bytep out, png_size_t count) {
  auto* in = static_cast<Input*>(png_get_io_ptr(png));
  if (count > in->bytes.size() - in->at) png_error(png, "the file ends early");
  std::memcpy(out, in->bytes.data() + in->at, count);
  in->at += count;
}

void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignore(png_structp, png_const_charp) {}

std::uint32_t be32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// The compressed image data the file holds, over every image data chunk.
std::uint64_t image_data_bytes(std::string_view bytes) {
  std::uint64_t total = 0;
  for (std::size_t at = kSignature.size(); at + 8 <= bytes.size();) {
    const std::uint32_t length = be32(bytes, at);
    const std::string_view type = bytes.substr(at + 4, 4);
    if (type == "IDAT") total += length;
    if (type == "IEND") break;
    at += std::size_t{12} + length;
  }
  return total;
}

// Everything the decode allocates, kept apart from the function that jumps out of libpng, so no
// C++ object is ever skipped over by the jump.
struct State {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<std::uint8_t> pixels;
  std::optional<RowShrinker> shrinker;
  ~State() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Returns false when libpng gave up (through its error handler).
bool run(State& s, Input& input, const DecodeLimits& limits) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_read_fn(s.png, &input, read_input);
  png_set_user_limits(s.png, 1u << 16, 1u << 16);
  png_set_chunk_malloc_max(s.png, kMaxChunkBytes);
  png_set_chunk_cache_max(s.png, 128);
  png_read_info(s.png, s.info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(s.png, s.info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
  if (width == 0 || height == 0 || std::uint64_t{width} * height > limits.max_pixels) return false;
  // Deflate never makes data much larger, so image data well beyond what the pixels need raw is
  // a bomb: a tiny picture followed by gigabytes that a full read would inflate.
  const std::uint64_t raw = (std::uint64_t{width} * 8 + 1) * height * (interlace == PNG_INTERLACE_NONE ? 1 : 2);
  if (image_data_bytes(input.bytes) > raw + raw / 16 + 65536) return false;

  png_set_expand(s.png);
  png_set_strip_16(s.png);
  png_set_gray_to_rgb(s.png);
  png_set_add_alpha(s.png, 0xff, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  if (png_get_rowbytes(s.png, s.info) != std::size_t{width} * 4) return false;

  const Size from{static_cast<int>(width), static_cast<int>(height)};
  s.shrinker.emplace(from, fit_within(from, {limits.max_width, limits.max_height}));
  const std::size_t row_bytes = std::size_t{width} * 4;
  if (passes == 1) {
    s.pixels.resize(row_bytes);
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(s.png, s.pixels.data(), nullptr);
      s.shrinker->add_row(s.pixels.data());
    }
  } else {
    // Interlaced rows only come together after the last pass: the whole picture is held once.
    s.pixels.resize(row_bytes * height);
    for (int pass = 0; pass < passes; ++pass)
      for (png_uint_32 y = 0; y < height; ++y) png_read_row(s.png, s.pixels.data() + row_bytes * y, nullptr);
    for (png_uint_32 y = 0; y < height; ++y) s.shrinker->add_row(s.pixels.data() + row_bytes * y);
  }
  // The rest of the file (trailing chunks, or data past the last row) is never read.
  return true;
}

}  // namespace

bool looks_like_png(std::string_view bytes) { return bytes.substr(0, kSignature.size()) == kSignature; }

std::shared_ptr<Texture> decode_png(std::string_view bytes, const DecodeLimits& limits) {
  State s;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignore);
  if (!s.png) return nullptr;
  s.info = png_create_info_struct(s.png);
  if (!s.info) return nullptr;
  Input input{bytes};
  if (!run(s, input, limits)) return nullptr;
  return s.shrinker->finish();
}

}  // namespace iron::detail
