// Every seed of the fuzzers and every input a fuzzer found to break a reader, run through the same
// entry points in the normal test build, so a fixed crash stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "targets/targets.h"

namespace {

namespace fs = std::filesystem;

struct Reader {
  const char* name;
  void (*entry)(std::string_view);
};

class FuzzInputs : public testing::TestWithParam<Reader> {};

TEST_P(FuzzInputs, RunThroughTheirReaderWithoutBreakingAPromise) {
  const Reader& reader = GetParam();
  std::size_t inputs = 0;
  for (const fs::path& folder : {fs::path(IRONPOLIS_FUZZ_CORPUS) / reader.name, fs::path(IRONPOLIS_TEST_DATA) / "fuzz" / reader.name}) {
    if (!fs::is_directory(folder)) continue;
    for (const auto& file : fs::directory_iterator(folder)) {
      SCOPED_TRACE(file.path().string());
      std::ifstream in(file.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      reader.entry(bytes.str());  // a broken promise aborts the test
      ++inputs;
    }
  }
  EXPECT_GT(inputs, 0u) << "every reader has seeds";
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzInputs,
                         testing::Values(Reader{"feed_reader", fuzz::feed_reader}, Reader{"picture_decoder", fuzz::picture_decoder},
                                         Reader{"scene_loader", fuzz::scene_loader}, Reader{"store_reader", fuzz::store_reader},
                                         Reader{"console_lines", fuzz::console_lines}, Reader{"replay_reader", fuzz::replay_reader},
                                         Reader{"walkable_surface", fuzz::walkable_surface}),
                         [](const testing::TestParamInfo<Reader>& info) { return std::string(info.param.name); });

}  // namespace
