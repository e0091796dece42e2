#include "app/game_settings.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace app {

namespace fs = std::filesystem;

void read_settings_file(const fs::path& file, Settings& settings, std::ostream& diagnostics) {
  std::ifstream in(file);
  if (!in) return;
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) {
    diagnostics << "ironpolis: ignoring settings file " << file.string() << ": not a JSON object\n";
    return;
  }
  for (auto& [key, value] : j.items()) {
    if (!value.is_string()) {
      diagnostics << "ironpolis: ignoring setting '" << key << "' in " << file.string() << ": not a text\n";
      continue;
    }
    settings.emplace_back(key, value.get<std::string>());
  }
}

fs::path user_settings_file(const fs::path& config_folder, const fs::path& old_folder, const std::string& name,
                            std::ostream& diagnostics) {
  const fs::path file = config_folder / name;
  const fs::path old_file = old_folder / name;
  std::error_code error;
  if (fs::exists(file, error) || !fs::is_regular_file(old_file, error) ||
      fs::exists(old_folder / "scenes" / "build.json", error))
    return file;
  fs::create_directories(config_folder, error);
  if (!error) fs::rename(old_file, file, error);
  if (error.value() == EXDEV) {  // another file system: copy, then drop the old one
    error.clear();
    if (fs::copy_file(old_file, file, error)) fs::remove(old_file, error);
  }
  if (error) {
    diagnostics << "ironpolis: reading " << old_file.string() << "; cannot move it to " << file.string() << ": "
                << error.message() << '\n';
    return fs::exists(file) ? file : old_file;
  }
  diagnostics << "ironpolis: moved " << old_file.string() << " to " << file.string() << '\n';
  return file;
}

}  // namespace app
