/*
 * Loads flat JSON settings into an ordered list, writes changed entries back, and settles which
 * path holds the user's file. Reading appends and saving merges, so entries not being changed
 * survive both. Problems with a file's content become one line on the diagnostics stream, and the
 * caller carries on.
 */
#include "app/game_settings.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/game_file.h"
#include "platform/log_text.h"
#include "platform/settings_store.h"

namespace app {

namespace fs = std::filesystem;

void read_settings_file(const fs::path& file, Settings& settings, std::ostream& diagnostics) {
  const iron::GameFile text = iron::read_game_file(file, iron::kMaxSettingsBytes);
  if (text.status == iron::GameFile::Status::kMissing) return;
  const std::string shown = iron::escape_line(file.string());
  if (!text.read()) {
    diagnostics << "ironpolis: ignoring settings file " << shown << ": " << text.problem << '\n';
    return;
  }
  // With exceptions off, malformed text yields a discarded value, which also fails the object test
  // below.
  const nlohmann::json j = nlohmann::json::parse(text.bytes, nullptr, false);
  if (!j.is_object()) {
    diagnostics << "ironpolis: ignoring settings file " << shown << ": not a JSON object\n";
    return;
  }
  for (auto& [key, value] : j.items()) {
    if (!value.is_string()) {
      diagnostics << "ironpolis: ignoring setting '" << iron::shown_excerpt(key) << "' in " << shown << ": not a text\n";
      continue;
    }
    // Appended even when the key is already listed; the order of the list carries the precedence.
    settings.emplace_back(key, value.get<std::string>());
  }
}

fs::path user_settings_path() { return iron::default_config_folder() / "settings.json"; }

void save_user_settings(const fs::path& file, const Settings& changes, std::ostream& diagnostics) {
  // A missing file leaves this empty object in place, so the first save creates the file.
  nlohmann::json j = nlohmann::json::object();
  const iron::GameFile text = iron::read_game_file(file, iron::kMaxSettingsBytes);
  if (text.status != iron::GameFile::Status::kMissing) {
    if (text.read()) j = nlohmann::json::parse(text.bytes, nullptr, false);
    if (!text.read() || !j.is_object()) {
      diagnostics << "ironpolis: cannot save settings: " << iron::escape_line(file.string())
                  << (text.read() ? " is not a JSON object" : ": " + text.problem) << '\n';
      return;
    }
  }
  for (const auto& [key, value] : changes) j[key] = value;
  if (const std::string problem = iron::replace_file(file, j.dump(2) + "\n"); !problem.empty())
    diagnostics << "ironpolis: cannot save settings: " << problem << '\n';
}

fs::path user_settings_file(const fs::path& config_folder, const fs::path& old_folder, const std::string& name,
                            std::ostream& diagnostics) {
  const fs::path file = config_folder / name;
  const fs::path old_file = old_folder / name;
  std::error_code error;
  // The error_code overloads turn a failed query into false instead of throwing. An existing new
  // file wins, even if an old one is also there.
  if (fs::exists(file, error) || !fs::is_regular_file(old_file, error) ||
      fs::exists(old_folder / "scenes" / "build.json", error))
    return file;
  fs::create_directories(config_folder, error);
  if (!error) fs::rename(old_file, file, error);
  // A rename cannot cross file systems. The error is cleared so that the copy and removal alone
  // decide the outcome.
  if (error.value() == EXDEV) {  // another file system: copy, then drop the old one
    error.clear();
    if (fs::copy_file(old_file, file, error)) fs::remove(old_file, error);
  }
  if (error) {
    diagnostics << "ironpolis: reading " << iron::escape_line(old_file.string()) << "; cannot move it to "
                << iron::escape_line(file.string()) << ": " << error.message() << '\n';
    // If the copy worked but the removal failed, the new file exists and is used; otherwise the
    // old one still serves.
    return fs::exists(file) ? file : old_file;
  }
  diagnostics << "ironpolis: moved " << iron::escape_line(old_file.string()) << " to " << iron::escape_line(file.string())
              << '\n';
  return file;
}

}  // namespace app
