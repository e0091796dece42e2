// The shipped play scene as a player watches it: the robot folding into its car, the nine heroes'
// outlines, and sparks where a punch lands. Drawn through a fixed eye of the test's own, so what
// changes between two pictures is the thing looked at, not the game's cameras.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "kits/character/enemy_ai.h"
#include "offscreen.h"
#include "platform/animation/posed_part.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/scene.h"
#include "platform/ui/widgets.h"
#include "support/shipped_scene.h"

using testing_support::Offscreen;
using testing_support::Picture;
using testing_support::Rgb;

namespace {

constexpr int kHeroes = 9;

class Spectacle : public ::testing::Test {
 protected:
  /// Mission 1 with hero `hero` (0-based), past the briefing, with the street emptied of enemies
  /// and the test's eye in front of the hero, a little to its right and above.
  void start(int hero) {
    ASSERT_TRUE(screen_.ready());
    eye_ = nullptr;
    runtime_ = testing_support::start_shipped_scene(1);
    runtime_->store().set_int("CurrentItemInPlay", hero);
    runtime_->load_scene_now("MainScene");
    frames(1);
    ASSERT_TRUE(scene().find("Canvas/Instruction_Pannel/Continue")->get<iron::Button>()->press());
    for (iron::SceneObject* enemy : scene().find_all_with_tag("Enemy")) enemy->set_active(false);
    frames(30);
    hero_ = scene().find("Hero" + std::to_string(hero + 1));
    ASSERT_NE(hero_, nullptr);
    look_at(hero_->position() + iron::Vec3(0, 2, 0), iron::Vec3(7, 4, 9));
  }
  iron::Scene& scene() { return runtime_->scene(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->run_frame(1.0 / 60);
  }
  /// Puts the test's eye at `target + offset`, looking at `target`; it outranks the game's cameras.
  void look_at(iron::Vec3 target, iron::Vec3 offset) {
    if (!eye_) {
      iron::SceneObject& o = scene().create("TestEye");
      auto& camera = o.add<iron::Camera>();
      camera.priority = 100;
      camera.fov = 50;
      eye_ = &o;
    }
    eye_->set_position(target + offset);
    const iron::Vec3 d = -offset;
    eye_->set_rotation(glm::angleAxis(std::atan2(d.x, d.z), iron::kUp) *
                       glm::angleAxis(std::atan2(-d.y, std::hypot(d.x, d.z)), iron::Vec3{1, 0, 0}));
  }
  /// Where a world point lands in the window, as the test's eye sees it.
  glm::vec2 on_screen(iron::Vec3 world) const {
    const iron::Vec3 forward = eye_->rotation() * iron::kForward;
    const glm::mat4 view = glm::lookAtLH(eye_->position(), eye_->position() + forward, eye_->rotation() * iron::kUp);
    const glm::mat4 projection = glm::perspectiveLH_NO(
        glm::radians(50.0f), float(screen_.width()) / float(screen_.height()), 0.3f, 500.0f);
    const glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * float(screen_.width()), (0.5f - ndc.y * 0.5f) * float(screen_.height())};
  }
  /// Hides the bursts of light and sparks, so two pictures differ only in the bodies.
  void hide_bursts() {
    for (auto& o : scene().objects())
      if (o->name() == "Burst") o->set_active(false);
  }
  static int differing(const Picture& a, const Picture& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) n += a.at(x, y).distance(b.at(x, y)) > 60;
    return n;
  }

  Offscreen screen_{480, 270};
  std::unique_ptr<iron::Runtime> runtime_;
  iron::SceneObject* hero_ = nullptr;
  iron::SceneObject* eye_ = nullptr;
};

TEST_F(Spectacle, HalfWayThroughTheSwitchTheBodyIsNeitherRobotNorCar) {
  // The robot as it would be half-way without folding: the same run with parts that don't fold,
  // so the switch's swinging arms alone don't count as a change.
  start(0);
  for (auto& o : scene().objects())
    if (auto* part = o->get<iron::PosedPart>()) part->fold_scale = iron::Vec3(0.0f);
  ASSERT_TRUE(scene().find("transfor_car")->get<iron::Button>()->press());
  frames(30);
  hide_bursts();
  const Picture robot = screen_.draw(scene());

  start(0);
  ASSERT_TRUE(scene().find("transfor_car")->get<iron::Button>()->press());
  frames(30);
  hide_bursts();
  const Picture half = screen_.draw(scene());
  frames(60);
  hide_bursts();
  const Picture car = screen_.draw(scene());
  ASSERT_FALSE(hero_->active_in_hierarchy()) << "the switch is over: the car stands in the robot's place";

  const int body = differing(robot, car);
  ASSERT_GT(body, robot.width * robot.height / 100) << "the robot and its car look different";
  // Half-way, a good part of the body has moved from where either form has it.
  EXPECT_GT(differing(half, robot), body / 4) << "half-way is not still the robot";
  EXPECT_GT(differing(half, car), body / 4) << "half-way is not already the car";
}

TEST_F(Spectacle, EveryTwoHeroesHaveOutlinesThatDifferByMoreThanAFifth) {
  start(0);
  for (auto& o : scene().objects())
    if (auto* env = o->get<iron::Environment>()) env->shadows = false;  // outlines, not shadows
  std::vector<iron::SceneObject*> heroes;
  for (int i = 1; i <= kHeroes; ++i) heroes.push_back(scene().find_any("Hero" + std::to_string(i)));
  const iron::Vec3 stand = hero_->position();
  const auto show_only = [&](iron::SceneObject* shown) {
    for (iron::SceneObject* h : heroes) {
      h->set_active(h == shown);
      h->set_position(stand);
      h->set_rotation(iron::kIdentityRotation);
    }
    frames(2);
  };
  show_only(nullptr);
  const Picture backdrop = screen_.draw(scene());
  std::vector<std::vector<bool>> masks;
  for (iron::SceneObject* h : heroes) {
    show_only(h);
    const Picture p = screen_.draw(scene());
    std::vector<bool> mask(std::size_t(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) mask[std::size_t(y) * p.width + x] = p.at(x, y).distance(backdrop.at(x, y)) > 40;
    masks.push_back(std::move(mask));
  }
  for (int a = 0; a < kHeroes; ++a)
    for (int b = a + 1; b < kHeroes; ++b) {
      int both = 0, either = 0;
      for (std::size_t i = 0; i < masks[a].size(); ++i) {
        both += masks[a][i] && masks[b][i];
        either += masks[a][i] || masks[b][i];
      }
      ASSERT_GT(either, 0);
      EXPECT_LT(double(both) / either, 0.8) << "Hero" << a + 1 << " and Hero" << b + 1 << " share their outline";
    }
}

TEST_F(Spectacle, APunchThrowsSparksAtTheEnemyItHits) {
  start(1);  // blue and silver: nothing of the hero is spark-coloured
  iron::SceneObject* enemy = scene().find_any("Level1/Enemy1_2");
  ASSERT_NE(enemy, nullptr);
  enemy->set_active(true);
  enemy->set_position(hero_->position() + hero_->forward() * 2.5f);
  frames(2);
  const glm::vec2 centre = on_screen(enemy->position() + iron::Vec3(0, 2, 0));
  const auto sparks = [&](const Picture& p) {
    int n = 0;
    for (int y = std::max(0, int(centre.y) - 50); y < std::min(p.height, int(centre.y) + 50); ++y)
      for (int x = std::max(0, int(centre.x) - 50); x < std::min(p.width, int(centre.x) + 50); ++x) {
        const Rgb c = p.at(x, y);
        n += c.r > 235 && c.g > 150 && c.b + 40 < c.g;
      }
    return n;
  };
  const float health = enemy->get<kit::EnemyAI>()->health;
  const int before = sparks(screen_.draw(scene()));
  ASSERT_TRUE(scene().find("Attack")->get<iron::Button>()->press());
  frames(3);
  ASSERT_LT(enemy->get<kit::EnemyAI>()->health, health) << "the punch landed";
  EXPECT_GT(sparks(screen_.draw(scene())), before + 20);
}

}  // namespace
