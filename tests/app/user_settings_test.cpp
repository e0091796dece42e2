// What the game keeps in the user's settings file when the player changes a setting in play, and
// the window settings it reads from there.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game_settings.h"
#include "app/window_settings.h"
#include "support/run_game.h"

namespace {

using testing_support::read_file;
using testing_support::TempDir;

// Reads the file through the game's own reader, and fails the calling test if that reader has
// anything to complain about, so each use also proves that the saved file is well formed.
app::Settings read_back(const std::filesystem::path& file) {
  std::ostringstream diagnostics;
  app::Settings settings;
  app::read_settings_file(file, settings, diagnostics);
  EXPECT_EQ(diagnostics.str(), "");
  return settings;
}

TEST(UserSettings, SavingSetsItsKeysAndKeepsEveryOtherEntry) {
  TempDir dir;
  const auto file = dir.path() / "config" / "settings.json";
  std::ostringstream diagnostics;
  app::save_user_settings(file, {{"window.size", "800x600"}}, diagnostics);
  EXPECT_EQ(read_back(file), (app::Settings{{"window.size", "800x600"}})) << "a missing file and folder are made";
  // The stream is a temporary that closes at the end of this statement, so the new text is on disk
  // before the next save reads it.
  std::ofstream(file) << R"({"key.K": "Attack", "window.size": "640x480"})";
  app::save_user_settings(file, {{"window.size", "1024x768"}, {"graphics.preset", "low"}}, diagnostics);
  // Of the three entries, window.size is replaced, graphics.preset is added and key.K, which the
  // save did not name, is kept.
  EXPECT_EQ(read_back(file),
            (app::Settings{{"graphics.preset", "low"}, {"key.K", "Attack"}, {"window.size", "1024x768"}}));
  EXPECT_EQ(diagnostics.str(), "");
}

TEST(UserSettings, AFileThatIsNoJsonObjectIsLeftAsItIs) {
  TempDir dir;
  const auto file = dir.path() / "settings.json";
  // The text stops after a comma with no closing brace, so it cannot be parsed. Writing over it
  // would lose the player's key binding, so the save is given up with one message.
  std::ofstream(file) << R"({"key.K": "Attack",)";
  std::ostringstream diagnostics;
  app::save_user_settings(file, {{"window.size", "800x600"}}, diagnostics);
  EXPECT_EQ(read_file(file), R"({"key.K": "Attack",)");
  EXPECT_EQ(diagnostics.str(), "ironpolis: cannot save settings: " + file.string() + " is not a JSON object\n");
}

TEST(UserSettings, WindowSettingsTakeTheLastGoodValueOfEachKey) {
  std::ostringstream diagnostics;
  // The second window.size comes later but is below 320x240, so it is reported and the earlier
  // 1920x1080 stands.
  const app::WindowSettings w = app::read_window_settings(
      {{"window.size", "1920x1080"}, {"window.fullscreen", "on"}, {"window.vsync", "off"}, {"window.size", "0x0"}},
      diagnostics);
  EXPECT_EQ(w.width, 1920);
  EXPECT_EQ(w.height, 1080);
  EXPECT_TRUE(w.fullscreen);
  EXPECT_FALSE(w.vsync);
  EXPECT_EQ(diagnostics.str(),
            "ironpolis: ignoring setting 'window.size': must be <width>x<height> from 320x240 to 7680x4320, not 0x0\n");
  // With no entries at all each field keeps its default: 1280x720, vsync on, not fullscreen.
  const app::WindowSettings defaults = app::read_window_settings({}, diagnostics);
  EXPECT_EQ(std::pair(defaults.width, defaults.height), std::pair(1280, 720));
  EXPECT_TRUE(defaults.vsync) << "vsync is on unless the player turns it off";
  EXPECT_FALSE(defaults.fullscreen);
}

}  // namespace
