#include "app/game_settings.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace app {

void read_settings_file(const std::filesystem::path& file, Settings& settings, std::ostream& diagnostics) {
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

}  // namespace app
