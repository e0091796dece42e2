#include "platform/store_format.h"
#include "targets/check.h"
#include "targets/targets.h"

namespace fuzz {

void store_reader(std::string_view bytes) {
  const iron::StoreText read = iron::read_store_text(bytes);
  // What was kept is saved and read back whole: no key, no value and no byte of a key lost.
  std::map<std::string, std::int32_t> kept;
  for (const auto& [key, value] : read.values)
    if (iron::is_valid_store_key(key)) kept[key] = value;
  FUZZ_CHECK(kept.size() == read.values.size());  // keys come out of JSON strings, so valid UTF-8
  const iron::StoreText again = iron::read_store_text(iron::store_file_text(kept));
  FUZZ_CHECK(again.syntax_error.empty());
  FUZZ_CHECK(again.dropped.empty());
  FUZZ_CHECK(again.values == kept);
}

}  // namespace fuzz
