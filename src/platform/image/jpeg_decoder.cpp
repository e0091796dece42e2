#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE declared

#include <jpeglib.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/image/image_formats.h"
#include "platform/image/row_shrinker.h"

namespace iron::detail {

namespace {

// Encoders write about ten scans; thousands of empty ones only make a decode take minutes.
constexpr int kMaxScans = 100;
// The coefficients of a progressive picture are held whole until its last scan.
constexpr long kMaxMemory = 96L << 20;

struct Errors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  const std::atomic<bool>* cancel = nullptr;
};

[[noreturn]] void fail(j_common_ptr info) { std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1); }
void ignore_message(j_common_ptr, int) {}
void ignore_output(j_common_ptr) {}

// Called as the library works through its input (a progressive file is read whole at the start).
void limit_scans(j_common_ptr info) {
  const std::atomic<bool>* cancel = reinterpret_cast<Errors*>(info->err)->cancel;
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans || (cancel && cancel->load())) fail(info);
}

// The largest reduction the decoder can do itself (1/2, 1/4, 1/8) that still leaves at least the
// target size; the shrinker does the rest.
unsigned decoder_scale(Size from, Size to) {
  for (unsigned denominator : {8u, 4u, 2u})
    if ((static_cast<unsigned>(from.width) + denominator - 1) / denominator >= static_cast<unsigned>(to.width) &&
        (static_cast<unsigned>(from.height) + denominator - 1) / denominator >= static_cast<unsigned>(to.height))
      return denominator;
  return 1;
}

// A row of CMYK pixels into RGBA, in place. Files with the Adobe marker hold the inks inverted,
// that is as the light each lets through.
void cmyk_to_rgba(std::vector<std::uint8_t>& row, bool inverted) {
  for (std::size_t i = 0; i + 3 < row.size(); i += 4) {
    const auto light = [&](std::size_t at) -> unsigned { return inverted ? row[at] : 255 - row[at]; };
    const unsigned k = light(i + 3);
    const unsigned c = light(i), m = light(i + 1), y = light(i + 2);
    row[i] = static_cast<std::uint8_t>(c * k / 255);
    row[i + 1] = static_cast<std::uint8_t>(m * k / 255);
    row[i + 2] = static_cast<std::uint8_t>(y * k / 255);
    row[i + 3] = 255;
  }
}

struct State {
  jpeg_decompress_struct info{};
  Errors errors{};
  jpeg_progress_mgr progress{};
  std::vector<std::uint8_t> row;
  std::optional<RowShrinker> shrinker;
  ~State() { jpeg_destroy_decompress(&info); }
};

// Returns false when the library gave up (through the error manager).
bool run(State& s, std::string_view bytes, const DecodeLimits& limits) {
  if (setjmp(s.errors.jump)) return false;
  jpeg_create_decompress(&s.info);
  s.info.mem->max_memory_to_use = kMaxMemory;
  s.progress.progress_monitor = limit_scans;
  s.info.progress = &s.progress;
  jpeg_mem_src(&s.info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&s.info, TRUE) != JPEG_HEADER_OK) return false;
  const Size from{static_cast<int>(s.info.image_width), static_cast<int>(s.info.image_height)};
  if (from.width <= 0 || from.height <= 0 ||
      static_cast<std::uint64_t>(from.width) * static_cast<std::uint64_t>(from.height) > limits.max_pixels)
    return false;
  const Size to = fit_within(from, {limits.max_width, limits.max_height});
  s.info.scale_num = 1;
  s.info.scale_denom = decoder_scale(from, to);
  // The library converts everything to RGBA but CMYK (print software's pictures), done here.
  const bool cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
  s.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&s.info);
  const Size decoded{static_cast<int>(s.info.output_width), static_cast<int>(s.info.output_height)};
  if (s.info.output_components != 4) return false;
  s.shrinker.emplace(decoded, to);
  s.row.resize(static_cast<std::size_t>(decoded.width) * 4);
  while (s.info.output_scanline < s.info.output_height) {
    if (limits.cancel && limits.cancel->load(std::memory_order_relaxed)) return false;
    JSAMPROW row = s.row.data();
    if (jpeg_read_scanlines(&s.info, &row, 1) != 1) return false;
    if (cmyk) cmyk_to_rgba(s.row, s.info.saw_Adobe_marker);
    s.shrinker->add_row(s.row.data());
  }
  // What follows the last row (more markers, trailing bytes) is never read.
  return true;
}

}  // namespace

bool looks_like_jpeg(std::string_view bytes) { return bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF"; }

std::shared_ptr<Texture> decode_jpeg(std::string_view bytes, const DecodeLimits& limits) {
  State s;
  s.info.err = jpeg_std_error(&s.errors.manager);
  s.errors.manager.error_exit = fail;
  s.errors.manager.emit_message = ignore_message;  // warnings about damaged data: it decodes anyway
  s.errors.manager.output_message = ignore_output;
  s.errors.cancel = limits.cancel;
  if (!run(s, bytes, limits)) return nullptr;
  return s.shrinker->finish();
}

}  // namespace iron::detail
