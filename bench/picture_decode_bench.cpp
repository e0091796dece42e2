// What hostile and big pictures cost the decoder's worker: a frame is 16.7 ms, and a refusal
// should take a small part of one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "feed_server.h"
#include "hostile_pictures.h"
#include "platform/image/image_decoder.h"
#include "platform/image/picture_decoder.h"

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

// 4096² black pixels with 32 GiB of zeros after their rows: only the rows are inflated.
void BM_DecodePngWithDataPastItsLastRow(benchmark::State& state) {
  decode(state, feed_server::make_png_bomb(std::uint64_t{32} << 30, 4096), {.max_width = 1280, .max_height = 720});
}
BENCHMARK(BM_DecodePngWithDataPastItsLastRow)->Unit(benchmark::kMillisecond);

// The game's exit with a big picture half decoded: how long the decoder's end waits for its worker.
void BM_DecoderEndsMidPicture(benchmark::State& state) {
  const std::string bytes = feed_server::make_png(4096, 4096, 0x6a2c91);
  double worst_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto decoder = std::make_unique<iron::PictureDecoder>(iron::kDefaultPictureBudget, [](std::string) {});
    const auto job = decoder->decode(bytes, {});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // well into the picture
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    decoder.reset();
    worst_ms = std::max(worst_ms, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["worst_ms"] = worst_ms;
}
BENCHMARK(BM_DecoderEndsMidPicture)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
