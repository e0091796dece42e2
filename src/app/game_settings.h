// The game's settings (store page URLs, service hosts, ad identifiers): flat JSON files of text
// values, later files overriding earlier ones.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace app {

using Settings = std::vector<std::pair<std::string, std::string>>;

/// Appends the settings of `file` to `settings`. A missing file adds nothing; a malformed one is
/// reported on `diagnostics` and skipped, so a broken user file never stops the game.
void read_settings_file(const std::filesystem::path& file, Settings& settings, std::ostream& diagnostics);

}  // namespace app
