// The graphics settings as a player meets them: the main menu's settings panel and the one over
// play, each setting stepped by a tap (keeping the choice is a window's: see window_app_test).
#include <gtest/gtest.h>

#include "support/run_game.h"

namespace {

using testing_support::GameRun;
using testing_support::run_game;
using testing_support::TempDir;

// Keeps the settings store in the test's own temporary directory, so a choice made in one test
// can't set where another test's taps start from.
std::vector<std::string> store_args(const TempDir& dir) { return {"--store", (dir.path() / "store.json").string()}; }

// Each tap moves a setting one step from where the last tap left it, so the order of the script
// decides the expected texts: the preset goes from High to Auto, then from Auto to Low.
TEST(GraphicsPanels, TheMainMenusSettingsPanelStepsEachSettingOn) {
  TempDir dir;
  const std::string box = "Canvas/settings_panel/Look_Box/";
  auto args = store_args(dir);
  args.insert(args.end(), {"--scene", "MainMenu"});
  // Turning the shadows off leaves the preset at Auto, while the render scale of 63 %, tapped
  // after Low, turns it to Custom. Hence the preset is shown twice, once after each group of taps.
  const GameRun run = run_game(dir,
                               "run 2.5\n"
                               "tap setting_btn\n"
                               "visible " + box + "graphics_preset\n"
                               "tap " + box + "graphics_preset\n"        // High → Auto
                               "tap " + box + "graphics_shadows\n"       // all → off: Auto's ceiling
                               "frames 1\n"
                               "show " + box + "graphics_preset\n"
                               "show " + box + "graphics_shadows\n"
                               "tap " + box + "graphics_preset\n"        // Auto → Low
                               "tap " + box + "graphics_render_scale\n"  // 50 % → 63 %: no preset's
                               "tap " + box + "graphics_fog\n"
                               "frames 1\n"
                               "show " + box + "graphics_preset\n"
                               "show " + box + "graphics_render_scale\n"
                               "show " + box + "graphics_fog\n"
                               "tap Canvas/settings_panel/settings_close\n"
                               "visible " + box + "graphics_preset\n",
                               args);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto visible = run.lines("visible ");
  // One answer from the open panel and one from after its close button; the count is asserted
  // first because both are indexed below.
  ASSERT_EQ(visible.size(), 2u);
  EXPECT_TRUE(visible[0].starts_with("visible " + box + "graphics_preset drawn=1")) << visible[0];
  EXPECT_TRUE(visible[1].starts_with("visible " + box + "graphics_preset drawn=0")) << visible[1];
  const auto shown = run.lines("show ");
  ASSERT_EQ(shown.size(), 5u);
  // In the order of the script's show commands: two from the first group of taps, three from the
  // second. A show added or moved there must be matched here.
  const char* texts[] = {"Quality: Auto", "Shadows: off", "Quality: Custom", "Render scale: 63%", "Fog: off"};
  // The quotes on both sides make the whole label match, so a longer text that merely contains the
  // expected one fails.
  for (std::size_t i = 0; i < shown.size(); ++i)
    EXPECT_NE(shown[i].find(std::string("text=\"") + texts[i] + "\""), std::string::npos) << shown[i];
}

// Here the graphics controls are direct children of the settings panel, with no Look_Box between
// as in the main menu, so the paths differ.
TEST(GraphicsPanels, ThePanelOverPlayHoldsTheGraphicsBesideTheSound) {
  TempDir dir;
  const std::string panel = "Canvas/settings_panel/";
  // The level is chosen and Continue tapped before the settings button, so the panel opens over a
  // mission under way.
  const GameRun run = run_game(dir,
                               "set CurrentLevel 1\nframes 1\ntap Continue\nrun 0.5\n"
                               "tap setting_btn\n"
                               "tap " + panel + "graphics_shadow_detail\n"
                               "tap " + panel + "graphics_lod_bias\n"
                               "frames 1\n"
                               "show " + panel + "graphics_shadow_detail\n"
                               "show " + panel + "graphics_lod_bias\n"
                               "visible " + panel + "sound_switch\n",
                               {"--store", (dir.path() / "store.json").string(), "--scene", "MainScene"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto shown = run.lines("show ");
  ASSERT_EQ(shown.size(), 2u);
  // Each control was tapped once on a new store, so these are the values one step on from the
  // starting ones.
  EXPECT_NE(shown[0].find("text=\"Shadow detail: high\""), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("text=\"Detail bias: 0.5\""), std::string::npos) << shown[1];
  // Asked while the panel is still open, after the graphics taps: the sound switch must be drawn
  // along with them.
  EXPECT_TRUE(run.lines("visible ")[0].starts_with("visible " + panel + "sound_switch drawn=1"));
}

}  // namespace
