#include <png.h>

#include <optional>
#include <vector>

#include "platform/image/image_formats.h"
#include "platform/image/row_shrinker.h"

namespace iron::detail {

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
// Text and colour-profile chunks are inflated into memory; none of ours needs more.
constexpr png_alloc_size_t kMaxChunkBytes = 1 << 20;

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
  const DecodeLimits* limits = nullptr;
  std::string_view bytes;
  std::vector<std::uint8_t> pixels;
  std::optional<RowShrinker> shrinker;
  png_uint_32 width = 0, height = 0;
  bool interlaced = false;
  png_uint_32 rows = 0;  // rows handed to the shrinker
  bool ended = false;    // the end of the image was read
  ~State() { png_destroy_read_struct(&png, &info, nullptr); }
};

State& state_of(png_structp png) { return *static_cast<State*>(png_get_progressive_ptr(png)); }

bool cancelled(const State& s) { return s.limits->cancel && s.limits->cancel->load(std::memory_order_relaxed); }

void on_info(png_structp png, png_infop info) {
  State& s = state_of(png);
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &s.width, &s.height, &depth, &colour, &interlace, nullptr, nullptr);
  if (s.width == 0 || s.height == 0 || std::uint64_t{s.width} * s.height > s.limits->max_pixels) png_error(png, "too large");
  // Deflate never makes data much larger, so image data well beyond what the pixels need raw is
  // a bomb: a tiny picture followed by gigabytes.
  s.interlaced = interlace != PNG_INTERLACE_NONE;
  const std::uint64_t raw = (std::uint64_t{s.width} * 8 + 1) * s.height * (s.interlaced ? 2 : 1);
  if (image_data_bytes(s.bytes) > raw + raw / 16 + 65536) png_error(png, "more data than pixels");

  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t{s.width} * 4) png_error(png, "unexpected row size");
  const Size from{static_cast<int>(s.width), static_cast<int>(s.height)};
  s.shrinker.emplace(from, fit_within(from, {s.limits->max_width, s.limits->max_height}));
  // Interlaced rows only come together after the last pass: the whole picture is held once.
  s.pixels.resize(std::size_t{s.width} * 4 * (s.interlaced ? s.height : 1));
}

void on_row(png_structp png, png_bytep row, png_uint_32 number, int) {
  State& s = state_of(png);
  if (cancelled(s)) png_error(png, "cancelled");
  if (!row || number >= s.height) return;  // a pass that brings nothing new for this row
  if (s.interlaced) {
    png_progressive_combine_row(png, s.pixels.data() + std::size_t{s.width} * 4 * number, row);
  } else if (s.rows < s.height) {
    s.shrinker->add_row(row);
    ++s.rows;
  }
}

void on_end(png_structp png, png_infop) { state_of(png).ended = true; }

// Returns false when libpng gave up (through its error handler).
bool run(State& s) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_user_limits(s.png, 1u << 16, 1u << 16);
  png_set_chunk_malloc_max(s.png, kMaxChunkBytes);
  png_set_chunk_cache_max(s.png, 128);
  png_set_progressive_read_fn(s.png, &s, on_info, on_row, on_end);
  // Fed a piece at a time: libpng's progressive reader inflates no further than the last row (it
  // drops what the stream holds beyond it), and a cancel is seen between pieces as between rows.
  constexpr std::size_t kPiece = 64 << 10;
  for (std::size_t at = 0; at < s.bytes.size() && !s.ended && !(s.rows == s.height && s.height > 0); at += kPiece) {
    if (cancelled(s)) return false;
    const std::string_view piece = s.bytes.substr(at, kPiece);
    png_process_data(s.png, s.info, reinterpret_cast<png_bytep>(const_cast<char*>(piece.data())), piece.size());
  }
  if (!s.shrinker) return false;
  if (s.interlaced) {
    if (!s.ended) return false;  // the last pass never came
    for (png_uint_32 y = 0; y < s.height; ++y) s.shrinker->add_row(s.pixels.data() + std::size_t{s.width} * 4 * y);
    return true;
  }
  return s.rows == s.height;
}

}  // namespace

bool looks_like_png(std::string_view bytes) { return bytes.substr(0, kSignature.size()) == kSignature; }

std::shared_ptr<Texture> decode_png(std::string_view bytes, const DecodeLimits& limits) {
  State s;
  s.limits = &limits;
  s.bytes = bytes;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignore);
  if (!s.png) return nullptr;
  s.info = png_create_info_struct(s.png);
  if (!s.info) return nullptr;
  if (!run(s)) return nullptr;
  return s.shrinker->finish();
}

}  // namespace iron::detail
