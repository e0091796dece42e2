// The console lines a browser page runs through ironpolis.run, and the page's pause.
#include "app/page_console.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/script_console.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "support/run_game.h"
#include "support/test_game.h"

namespace {

// Runs batches of console lines against a small test game and compares the returned error with the
// printed text. The console and run_page_lines are given the same stream, so a test clears it
// before judging the next batch alone. PictureWindow replaces a real window and writes fixed bytes
// as its screenshot, while PausePresses counts clicks on the scene's pause button. The console
// starts without a window until a test attaches one.
class PausePresses : public iron::Component {
 public:
  int count = 0;
  void Press() { ++count; }
  // The scene's onClick calls Press by this name, so renaming one means renaming the other in
  // kScreen.
  static void declare(iron::Fields<PausePresses>& f) { IRON_OPS(f, Press); }
};
IRON_COMPONENT(PausePresses);

const char* kScreen = R"({"objects": [
  {"name": "pause", "components": [{"type": "UiRect", "anchor": "top_left", "x": 100, "y": 100},
    {"type": "Button", "onClick": [{"target": "pause", "call": "Press"}]}, {"type": "PausePresses"}, {"type": "Image"}]}
]})";

/// A window whose screenshots are the given bytes.
class PictureWindow final : public app::ConsoleWindow {
 public:
  explicit PictureWindow(std::string png) : png_(std::move(png)) {}
  // Binary mode keeps the bytes as given on platforms that translate line ends in text files.
  void screenshot(const std::string& file) override { std::ofstream(file, std::ios::binary) << png_; }
  FrameTimes frame_times() const override { return {}; }
  int draw_calls() const override { return 0; }
  iron::GraphicsQuality drawn_quality() const override { return {}; }
  iron::UiScreen ui_screen() const override { return iron::ui_screen(1280, 720); }
  iron::UiInput& ui_input() override { return input_; }
  const iron::KeyBindings& key_bindings() const override { return keys_; }

 private:
  std::string png_;
  iron::UiInput input_;
  iron::KeyBindings keys_{{}};
};

struct PageConsole : ::testing::Test {
  // Members are built in this order and destroyed in reverse; the console takes the runtime and
  // the stream, so both must stand above it.
  testing_support::TestGame game{{{"S", kScreen}}};
  std::ostringstream out;
  app::ScriptConsole console{game.runtime(), out, 60};
  testing_support::TempDir dir;
  int pauses() { return game.get<PausePresses>("pause").count; }
};

TEST_F(PageConsole, LinesPrintAsTheConsolePrintsThemAndStopAtTheFirstFailure) {
  EXPECT_EQ(app::run_page_lines(console, out, "scene\n# a comment\n\nset Score 5\nget Score\n"), "");
  EXPECT_EQ(out.str(), "scene S\nget Score=5\n");
  out.str("");
  // Line numbers start again with each call: nope is the second line of this batch, hence 2,
  // although five lines ran before it.
  EXPECT_EQ(app::run_page_lines(console, out, "get Score\nnope\nset Score 7"), "error: 2: unknown command nope");
  EXPECT_EQ(out.str(), "get Score=5\n");
  EXPECT_EQ(game.store().get_int("Score", 0), 5) << "nothing after the failing line runs";
}

TEST_F(PageConsole, AScreenshotAlsoPrintsThePictureAsADataUrl) {
  // The \x89 escape ends at P because P is no hex digit; a letter from A to F there would be read
  // into it.
  PictureWindow window("\x89PNG-bytes");
  console.set_window(&window);
  const std::string file = (dir.path() / "shot.png").string();
  EXPECT_EQ(app::run_page_lines(console, out, "screenshot " + file + "  # the menu"), "");
  EXPECT_EQ(out.str(), "screenshot " + file + " " + app::png_data_url("\x89PNG-bytes") + "\n");

  console.set_window(nullptr);
  EXPECT_EQ(app::run_page_lines(console, out, "screenshot " + file),
            "error: 1: screenshot needs the window; this run is headless");
}

TEST(PageConsoleDataUrl, EncodesTheBytesInBase64) {
  using namespace std::literals;
  // A single byte gives two characters and two = signs, and three bytes give four with no padding.
  // The last case needs the sv suffix, or its length would stop short of the zero byte.
  const struct {
    std::string_view bytes;
    const char* base64;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\x00"sv, "//4A"}};
  for (const auto& c : cases)
    EXPECT_EQ(app::png_data_url(c.bytes), std::string("data:image/png;base64,") + c.base64) << c.base64;
}

TEST_F(PageConsole, AHiddenPagePausesTheGameAsALostFocusDoes) {
  app::pause_for_hidden_page(console);
  EXPECT_EQ(pauses(), 0) << "headless, there is no screen to pause";
  PictureWindow window("");
  console.set_window(&window);
  app::pause_for_hidden_page(console);
  EXPECT_EQ(pauses(), 1);
}

}  // namespace
