#include <gtest/gtest.h>

#include <set>

#include "offscreen.h"
#include "support/shipped_scene.h"
#include "platform/ui/widgets.h"

using testing_support::Offscreen;
using testing_support::Picture;
using testing_support::Rgb;

namespace {

/// The shipped play scene on mission 1, after the briefing's Continue.
class PlayScene : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime = testing_support::start_shipped_scene(1);
    runtime->run_frame(1.0 / 60);
    iron::SceneObject* go = runtime->scene().find("Canvas/Instruction_Pannel/Continue");
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(go->get<iron::Button>()->press());
    for (int i = 0; i < 30; ++i) runtime->run_frame(1.0 / 60);
  }
  /// The object's rect in window pixels.
  iron::UiBox pixels_of(const char* path) const {
    const iron::UiScreen s = iron::ui_screen(screen.width(), screen.height());
    const iron::UiBox b = iron::ui_box(*runtime->scene().find(path), s);
    return {b.x * s.scale, b.y * s.scale, b.w * s.scale, b.h * s.scale};
  }

  Offscreen screen{1280, 720};
  std::unique_ptr<iron::Runtime> runtime;
};

TEST_F(PlayScene, ShowsTheCityAndTheHudWhereTheLayoutPutsIt) {
  ASSERT_TRUE(screen.ready());
  const Picture p = screen.draw(runtime->scene());
  // Not blank: the city, the hero and the HUD make many colours.
  std::set<int> colours;
  for (int y = 0; y < p.height; y += 8)
    for (int x = 0; x < p.width; x += 8) {
      const Rgb c = p.at(x, y);
      colours.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
    }
  EXPECT_GT(colours.size(), 40u);

  // The timer's digits are drawn inside its rect: light ink over the dark panel.
  const iron::UiBox timer = pixels_of("Canvas/timer/Timer");
  int ink = 0;
  for (int y = int(timer.y); y < int(timer.y + timer.h); ++y)
    for (int x = int(timer.x); x < int(timer.x + timer.w); ++x) ink += p.at(x, y).brightness() > 600;
  EXPECT_GT(ink, 100) << "timer text";

  // The pause button shows in its place, in its own colour, not the scene's.
  const iron::UiBox pause = pixels_of("Canvas/pause");
  const Rgb inside = p.at(int(pause.x + 4), int(pause.y + pause.h / 2));
  EXPECT_LT(inside.distance({41, 46, 61}), 60) << inside.r << "," << inside.g << "," << inside.b;
}

TEST_F(PlayScene, PressingPauseShowsThePauseScreenOverThePlay) {
  ASSERT_TRUE(screen.ready());
  const iron::UiBox resume_box = pixels_of("Canvas/pause");  // where a finger goes
  iron::UiInput input;
  const iron::UiScreen s = iron::ui_screen(screen.width(), screen.height());
  const float x = (resume_box.x + resume_box.w / 2) / s.scale, y = (resume_box.y + resume_box.h / 2) / s.scale;
  input.pointer_down(runtime->scene(), "mouse", s, x, y);
  input.pointer_up("mouse", s, x, y);
  runtime->run_frame(1.0 / 60);
  iron::SceneObject* resume = runtime->scene().find("Canvas/canvas_Pause/resume");
  ASSERT_NE(resume, nullptr) << "the pause screen is up";
  const Picture p = screen.draw(runtime->scene());
  const iron::UiBox r = pixels_of("Canvas/canvas_Pause/resume");
  const Rgb c = p.at(int(r.x + 4), int(r.y + r.h / 2));
  EXPECT_GT(c.g, c.r + 40) << "the green resume button";
}

}  // namespace
