// The names tables of docs/components.md: every component a game folder registers has a row in
// its folder's table, and every row names such a component, so the tables cannot fall behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "platform/component_kind.h"

namespace {

const std::filesystem::path kProject = std::filesystem::path(IRONPOLIS_ASSET_DIR).parent_path();
const char* const kGameFolders[] = {"shared", "pickups", "combat", "promo", "ads", "menus", "mission"};

// The first cell of each table row under "## src/<folder>…", by folder.
std::map<std::string, std::set<std::string>> table_rows() {
  std::ifstream in(kProject / "docs" / "components.md");
  EXPECT_TRUE(in) << "docs/components.md is missing";
  const std::string section = "## src/", row = "| `";
  std::map<std::string, std::set<std::string>> rows;
  std::string folder, line;
  while (std::getline(in, line)) {
    if (line.starts_with(section)) {
      const std::string rest = line.substr(section.size());
      folder = rest.substr(0, rest.find_first_of(": "));
    } else if (!folder.empty() && line.starts_with(row)) {
      const std::size_t end = line.find('`', row.size());
      if (end != std::string::npos) rows[folder].insert(line.substr(row.size(), end - row.size()));
    }
  }
  return rows;
}

// The registered components whose class lives in a game folder (each in a file of its name).
std::map<std::string, std::set<std::string>> registered_by_folder() {
  std::map<std::string, std::set<std::string>> kinds;
  for (const iron::ComponentKind* kind : iron::ComponentRegistry::instance().all())
    for (const char* folder : kGameFolders)
      if (std::filesystem::exists(kProject / "src" / folder / (kind->name + ".h"))) kinds[folder].insert(kind->name);
  return kinds;
}

TEST(NamesTables, EveryRegisteredGameComponentHasARowInItsFoldersTable) {
  const auto rows = table_rows();
  const auto kinds = registered_by_folder();
  ASSERT_FALSE(kinds.empty());
  for (const char* folder : kGameFolders) {
    SCOPED_TRACE(std::string("src/") + folder);
    const auto want = kinds.contains(folder) ? kinds.at(folder) : std::set<std::string>{};
    const auto have = rows.contains(folder) ? rows.at(folder) : std::set<std::string>{};
    EXPECT_EQ(have, want);
  }
}

}  // namespace
