// A mistyped path in a test fails that one test and names the path, instead of crashing the whole
// test binary on a null reference.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/widgets.h"
#include "support/test_game.h"

using testing_support::TestGame;

namespace {

TEST(TestGameLookUps, AFailedLookUpFailsTheTestAndEndsIt) {
  // The scene holds one object with just an Image, so the three cases fail in different ways: an
  // unknown object, a known object without that component, and an unknown child of a known object.
  TestGame game({{"Test", R"({"objects": [{"name": "A", "components": [{"type": "Image"}]}]})"}});
  const struct {
    std::function<void()> look_up;
    std::string failure;
  } cases[] = {
      {[&] { game.object("Nope"); }, "no object Nope"},
      {[&] { game.get<iron::Text>("A"); }, "no Text on A"},
      {[&] { game.get<iron::Image>("A/Nope"); }, "no object A/Nope"},
  };
  for (const auto& c : cases) {
    testing::TestPartResultArray failures;
    bool ended = false;
    {
      // While this reporter lives, failures land in the array instead of failing the running test.
      // The inner block ends its life before the checks below, so that their own failures are
      // reported as usual.
      testing::ScopedFakeTestPartResultReporter intercept(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      try {
        c.look_up();
      } catch (const testing_support::LookupFailed&) {
        ended = true;
      }
    }
    EXPECT_TRUE(ended) << c.failure;
    // An ASSERT, because the next lines read entry 0 and need it to exist.
    ASSERT_EQ(failures.size(), 1) << c.failure;
    EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
    EXPECT_THAT(failures.GetTestPartResult(0).message(), testing::HasSubstr(c.failure));
  }
  EXPECT_NO_THROW(game.get<iron::Image>("A")) << "a look-up that finds its target neither fails nor throws";
}

}  // namespace
