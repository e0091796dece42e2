// A hero's poses as a player sees them: the shipped play scene drawn through the hero camera, with
// the pixels checked where the raised arms of the victory pose must show.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "offscreen.h"
#include "platform/animation/animator.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/ui/widgets.h"
#include "support/shipped_scene.h"

using testing_support::Offscreen;
using testing_support::Picture;
using testing_support::Rgb;

namespace {

/// Hero1 is painted red and yellow, colours the empty street behind it lacks: so painted pixels
/// above its shoulders can only be raised arms.
bool hero_paint(Rgb c) { return c.r > 110 && c.b * 2 < c.r; }

class HeroPoses : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen_.ready());
    runtime_ = testing_support::start_shipped_scene(1);
    frames(1);
    ASSERT_TRUE(runtime_->scene().find("Canvas/Instruction_Pannel/Continue")->get<iron::Button>()->press());
    // The enemies ahead are red too: off the street, so only the hero can paint the checked spots.
    for (iron::SceneObject* enemy : runtime_->scene().find_all_with_tag("Enemy")) enemy->set_active(false);
    frames(30);
    hero_ = runtime_->scene().find("Hero1");
    ASSERT_NE(hero_, nullptr);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->run_frame(1.0 / 60);
  }
  Picture pose(const char* state) {
    hero_->get<iron::Animator>()->play(state);
    frames(60);  // the pose settles
    return screen_.draw(runtime_->scene());
  }
  /// Where a point of the hero's own space lands in the window, as the hero camera sees it.
  glm::vec2 on_screen(iron::Vec3 local) const {
    const iron::Camera* camera = iron::active_camera(runtime_->scene());
    const iron::SceneObject& eye = camera->object();
    const iron::Vec3 forward = eye.rotation() * iron::kForward;
    const glm::mat4 view = glm::lookAtLH(eye.position(), eye.position() + forward, eye.rotation() * iron::kUp);
    const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(camera->fov),
                                                       float(screen_.width()) / float(screen_.height()),
                                                       camera->near, camera->far);
    const glm::vec4 clip = projection * view * glm::vec4(hero_->position() + hero_->rotation() * local, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * float(screen_.width()), (0.5f - ndc.y * 0.5f) * float(screen_.height())};
  }
  /// Hero-painted pixels in a square of `half` pixels around `centre`.
  static int painted_pixels(const Picture& p, glm::vec2 centre, int half) {
    int n = 0;
    for (int y = int(centre.y) - half; y <= int(centre.y) + half; ++y)
      for (int x = int(centre.x) - half; x <= int(centre.x) + half; ++x)
        if (x >= 0 && y >= 0 && x < p.width && y < p.height) n += hero_paint(p.at(x, y));
    return n;
  }

  Offscreen screen_{640, 360};
  std::unique_ptr<iron::Runtime> runtime_;
  iron::SceneObject* hero_ = nullptr;
};

TEST_F(HeroPoses, VictoryRaisesBothArmsWhereIdleShowsNone) {
  const Picture idle = pose("idle");
  const Picture victory = pose("Victory11");
  // Beside the head, above each shoulder: only raised arms reach there.
  for (const float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side < 0 ? "left arm" : "right arm");
    const glm::vec2 above_shoulder = on_screen({side * 1.2f, 3.75f, 0.0f});
    const glm::vec2 beside_head = on_screen({side * 0.7f, 3.75f, 0.0f});
    const int half = std::max(3, int(std::abs(above_shoulder.x - beside_head.x) * 0.6f));
    EXPECT_EQ(painted_pixels(idle, above_shoulder, half), 0) << "idle arms hang down";
    EXPECT_GT(painted_pixels(victory, above_shoulder, half), half * half / 2) << "the arm is up";
  }
  // The hero is still drawn in both: its red body beside the pack on its back.
  const glm::vec2 chest = on_screen({0.55f, 2.3f, -0.45f});
  for (const Picture* p : {&idle, &victory}) {
    const Rgb c = p->at(int(chest.x), int(chest.y));
    EXPECT_GT(c.r, c.g + 50) << c.r << "," << c.g << "," << c.b;
  }
}

}  // namespace
