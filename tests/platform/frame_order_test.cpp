// The one frame every runner runs, headless or in the window: the player's input is read, the
// simulation runs, its result is drawn and shown, and only then does the sound follow it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "probe.h"
#include "support/test_game.h"

using probe::calls;
using testing::ElementsAre;
using testing_support::TestGame;

namespace {

const char* kOneProbe = R"({"objects": [{"name": "P", "components": [{"type": "Probe", "label": "p"}]}]})";

/// Records its part of each frame, with what the scene held at that moment.
class RecordingPresenter final : public iron::Presenter {
 public:
  explicit RecordingPresenter(iron::Runtime& runtime) : runtime_(runtime) {}
  void read_input() override {
    calls().push_back("input");
    // What a player's press does: the frame that follows must already see it.
    runtime_.scene().find("P")->get<probe::Probe>()->label = "pressed";
  }
  void draw_and_present() override {
    calls().push_back("present:" + runtime_.scene().find("P")->get<probe::Probe>()->label);
  }

 private:
  iron::Runtime& runtime_;
};

class RecordingService final : public iron::FrameService {
 public:
  void pump() override { calls().push_back("services"); }
  void after_frame() override { calls().push_back("sound"); }
};

std::vector<std::string> frame_calls(std::vector<std::string> all) {
  std::erase_if(all, [](const std::string& c) { return c.ends_with(".physics"); });
  return all;
}

TEST(FrameOrder, InputThenSimulationThenDrawingAndPresentingThenSound) {
  calls().clear();
  TestGame game({{"Test", kOneProbe}});
  RecordingPresenter presenter(game.runtime());
  game.runtime().set_presenter(&presenter);
  game.runtime().add_service(std::make_unique<RecordingService>());
  // The simulation's own change, which the picture of the same frame must show.
  game.get<probe::Probe>("P").each_frame = [](probe::Probe& p) { p.label = "moved"; };
  calls().clear();
  game.frames(2);
  EXPECT_THAT(frame_calls(calls()),
              ElementsAre("input", "services", "pressed.first", "pressed.frame", "moved.after", "present:moved", "sound",
                          "input", "services", "pressed.frame", "moved.after", "present:moved", "sound"));
}

TEST(FrameOrder, HeadlessFramesStillFinishWithTheSound) {
  calls().clear();
  TestGame game({{"Test", kOneProbe}});
  game.runtime().add_service(std::make_unique<RecordingService>());
  calls().clear();
  game.frames(1);
  EXPECT_THAT(frame_calls(calls()), ElementsAre("services", "p.first", "p.frame", "p.after", "sound"));
}

}  // namespace
