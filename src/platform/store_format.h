// The text of the settings store file: a JSON object of key → 32-bit integer, one entry a line.
// Reading keeps whatever can be kept, so one bad value never costs the player the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace iron {

/// Larger store files are not read: a real store holds a few hundred short keys.
inline constexpr std::size_t kMaxStoreBytes = 1 << 20;

struct StoreText {
  std::map<std::string, std::int32_t> values;  // every well-formed entry with a 32-bit integer value
  std::vector<std::string> dropped;            // keys of the bad entries, in file order
  std::string syntax_error;                    // why reading stopped early, or "" when the text is whole
};

/// Reads store text. A bad entry (a value that is no 32-bit integer, a token JSON does not know,
/// a key that is not valid UTF-8) is dropped and reading goes on after the `,` or `}` that ends it,
/// so only that entry goes; what came before a point where the text itself breaks off is kept.
/// A leading byte-order mark is passed over. Works without recursion, whatever the nesting.
StoreText read_store_text(std::string_view text);

/// The file text for `values` (keys must be valid UTF-8).
std::string store_file_text(const std::map<std::string, std::int32_t>& values);

/// True when `key` can be stored: valid UTF-8, so that it survives the file byte for byte.
bool is_valid_store_key(std::string_view key);

/// `key` as it appears in the file, quoted and escaped, for diagnostics.
std::string quoted_store_key(std::string_view key);

}  // namespace iron
