// The shipped play scene's heroes: their posed body parts, and which controls each form shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/transform_control.h"
#include "platform/animation/animator.h"
#include "platform/animation/posed_part.h"
#include "platform/physics/collider.h"
#include "platform/runtime.h"
#include "platform/ui/widgets.h"
#include "support/shipped_scene.h"

namespace {

// Starts a shipped scene, presses its Continue button and checks the running game: the hero's
// posed parts carry no collider and really move with the animation, and changing form swaps the
// controls on screen. Each test gets its own runtime, and the lookups return live objects of that
// runtime, so their pointers must not outlive it. Frames of 1/60 s are stepped by hand, and a
// change is read only after enough of them for it to take effect.
class PlayScene : public testing::Test {
 protected:
  void SetUp() override {
    runtime_ = testing_support::start_shipped_scene(1);
    frames(1);
    ASSERT_TRUE(runtime_->scene().find("Continue")->get<iron::Button>()->press());
    frames(30);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->run_frame(1.0 / 60);
  }
  iron::SceneObject& any(const std::string& name) {
    // Hidden controls are looked up here as well, so the search has to find inactive objects too.
    iron::SceneObject* o = runtime_->scene().find_any(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  std::vector<iron::SceneObject*> posed_parts(const char* hero) {
    std::vector<iron::SceneObject*> out;
    // Looks at direct children only and keeps their order, which lets two poses be compared index
    // by index.
    for (iron::SceneObject* c : any(hero).children())
      if (c->get<iron::PosedPart>()) out.push_back(c);
    return out;
  }
  std::vector<iron::Quat> pose_of(const char* hero) {
    std::vector<iron::Quat> out;
    // Local rotations leave out any turn of the hero as a whole, so a difference comes from the
    // parts themselves.
    for (iron::SceneObject* p : posed_parts(hero)) out.push_back(p->local_rotation());
    return out;
  }
  std::unique_ptr<iron::Runtime> runtime_;
};

TEST_F(PlayScene, HeroPartsPoseWithoutTouchingPhysics) {
  const std::vector<iron::SceneObject*> parts = posed_parts("Hero1");
  std::vector<std::string> limbs;
  for (iron::SceneObject* p : parts) {
    EXPECT_EQ(p->get<iron::Collider>(), nullptr) << p->name() << " must not collide";
    limbs.push_back(p->get<iron::PosedPart>()->limb);
  }
  for (const char* limb : {"arm_l", "arm_r", "leg_l", "leg_r", "torso", "head"})
    EXPECT_NE(std::find(limbs.begin(), limbs.end(), limb), limbs.end()) << "the hero has a " << limb;

  const std::vector<iron::Quat> idle = pose_of("Hero1");
  any("Hero1").get<iron::Animator>()->play("Victory11");
  frames(60);
  const std::vector<iron::Quat> victory = pose_of("Hero1");
  // The loop below indexes both lists by the same number, so unequal sizes must end the test here.
  ASSERT_EQ(idle.size(), victory.size());
  float most = 0;
  // The angle between two rotations is twice the arc cosine of their dot product: 0.5 gives 60°
  // and so 120°. The absolute value is needed because q and -q are the same rotation, and the cap
  // at 1 because rounding may push the dot product just above it, where acos yields NaN.
  for (size_t i = 0; i < idle.size(); ++i)
    most = std::max(most, glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(idle[i], victory[i]))))));
  EXPECT_GT(most, 90.0f) << "the arms go up";
}

TEST_F(PlayScene, EachFormShowsOnlyItsOwnControls) {
  const std::vector<std::string> robot = {"Attack", "Jump", "Sprint", "Fly", "FlyUp", "FlyDown",
                                          "joy1",   "joy2", "Power1", "Power2", "pick_Car"};
  const std::vector<std::string> car = {"Gas", "Brake", "Steer", "transfor_Hero"};
  // Counts hidden parents too, so a control inside a hidden group is not shown.
  auto shown = [&](const std::string& name) { return any(name).active_in_hierarchy(); };
  ASSERT_TRUE(shown("Attack")) << "on foot the robot's controls are up";
  ASSERT_TRUE(shown("joy1"));
  auto& forms = *any("PlayerForms").get<game::transform_control>();

  forms.transfor_car();
  frames(90);  // past the switch second, with the hero's own button gating running all along
  for (const auto& name : robot) EXPECT_FALSE(shown(name)) << name << " hidden in car form";
  for (const auto& name : car) EXPECT_TRUE(shown(name)) << name << " shown in car form";
  EXPECT_FALSE(shown("tank_shooting")) << "only the tank fires";

  forms.transfor_Hero();
  frames(30);
  for (const char* name : {"Attack", "Jump", "Sprint", "joy1", "joy2", "Fly"})
    EXPECT_TRUE(shown(name)) << name << " back on foot";
  for (const auto& name : car) EXPECT_FALSE(shown(name)) << name << " gone on foot";
}

}  // namespace
