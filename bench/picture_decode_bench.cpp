// What hostile and big pictures cost the decoder's worker: a frame is 16.7 ms, and a refusal
// should take a small part of one.
#include <benchmark/benchmark.h>

#include "feed_server.h"
#include "hostile_pictures.h"
#include "platform/image/image_decoder.h"

namespace {

void decode(benchmark::State& state, const std::string& bytes, const iron::DecodeLimits& limits) {
  for (auto _ : state) benchmark::DoNotOptimize(iron::decode_image(bytes, limits));
  state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024;
}

void BM_DecodeJpegOfFiveThousandEmptyScans(benchmark::State& state) {
  decode(state, feed_server::make_progressive_jpeg(1024, 1024, 5000), {});
}
BENCHMARK(BM_DecodeJpegOfFiveThousandEmptyScans)->Unit(benchmark::kMillisecond);

void BM_DecodePngBombOfTwoGibibytes(benchmark::State& state) {
  decode(state, feed_server::make_png_bomb(std::uint64_t{2} << 30), {});
}
BENCHMARK(BM_DecodePngBombOfTwoGibibytes)->Unit(benchmark::kMillisecond);

// A 4096² picture shown on the screen: decoded row by row into 720 × 720.
void BM_DecodeBigPngToScreenSize(benchmark::State& state) {
  decode(state, feed_server::make_png(4096, 4096, 0x6a2c91), {.max_width = 1280, .max_height = 720});
}
BENCHMARK(BM_DecodeBigPngToScreenSize)->Unit(benchmark::kMillisecond);

void BM_DecodeBigJpegToScreenSize(benchmark::State& state) {
  decode(state, feed_server::make_jpeg(4096, 4096, 0x6a2c91), {.max_width = 1280, .max_height = 720});
}
BENCHMARK(BM_DecodeBigJpegToScreenSize)->Unit(benchmark::kMillisecond);

}  // namespace
