// One libFuzzer target; FUZZ_ENTRY names the reader it feeds (see targets/targets.h).
#include <cstddef>
#include <cstdint>

#include "targets/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FUZZ_ENTRY({reinterpret_cast<const char*>(data), size});
  return 0;
}
