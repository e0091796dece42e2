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

/// The user's settings file, where what the player changes in play is kept.
std::filesystem::path user_settings_path();

/// Sets `changes` in the user's settings file `file`, keeping every other entry, in one atomic
/// write. A file that is there but no JSON object is left alone (the player may be editing it);
/// that and any failure to write is one line on `diagnostics`.
void save_user_settings(const std::filesystem::path& file, const Settings& changes, std::ostream& diagnostics);

/// The user's settings file `name` in `config_folder`. Earlier versions kept it in `old_folder`
/// (beside the store): a file found only there is moved over, once, with a line on `diagnostics`
/// saying so. When it cannot be moved the old file is the one returned, so the user's settings
/// still count. An `old_folder` that holds the game's own data (scenes/build.json, as an earlier
/// install into ~/.local left there) is the game's, not the user's: nothing is taken from it.
std::filesystem::path user_settings_file(const std::filesystem::path& config_folder,
                                         const std::filesystem::path& old_folder, const std::string& name,
                                         std::ostream& diagnostics);

}  // namespace app
