#include "mission/Story.h"

#include "mission/Story_typing.h"
#include "mission/story_can_enem_contr.h"
#include "platform/scene.h"
#include "shared/attempt.h"
#include "shared/joysticks.h"

namespace game {

namespace {
constexpr double kPanelDelaySeconds = 2.0;
}  // namespace

void Story::declare(iron::Fields<Story>& f) {
  IRON_FIELDS(f, story_canvas, mobile_control, pause_button, story_statement_text, tik, missionStatements,
      story_start_on_enemies, new_enemies_on, letterPause);
}

void Story::on_first_frame() {
  conditiion_checker = true;
  check = false;
}

void Story::on_frame() {
  if (attempt(runtime()).kill == story_start_on_enemies && !check) {
    start_sequence(story_things());
    pause_play();
    check = true;
  }
  if (story_can_enem_contr::wide(runtime()).active_enemies && conditiion_checker) {
    if (new_enemies_on) new_enemies_on->set_active(true);
    resume_play();
    conditiion_checker = false;
  }
}

iron::Sequence Story::story_things() {
  co_await iron::wait_seconds(kPanelDelaySeconds);
  if (story_canvas) story_canvas->set_active(true);
  start_sequence(TypeText());
}

iron::Sequence Story::TypeText() {
  const auto& story_flags = story_can_enem_contr::wide(runtime());
  return type_out(story_statement_text, missionStatements, letterPause, [tik = tik, &story_flags] {
    if (tik && !story_flags.continuehogya) tik->play();
  });
}

// The joysticks are looked up by tag after the controls group is hidden, so on a pause they are
// not found and keep their images: nothing shows them while the group is hidden anyway.
void Story::pause_play() {
  attempt(runtime()).time_run = false;
  if (mobile_control) mobile_control->set_active(false);
  // The story holds the clock itself; a pause screen over it would only cover its words.
  if (pause_button) pause_button->set_active(false);
  show_joysticks(scene(), false);
}

void Story::resume_play() {
  attempt(runtime()).time_run = true;
  if (mobile_control) mobile_control->set_active(true);
  if (pause_button) pause_button->set_active(true);
  show_joysticks(scene(), true);
}

IRON_COMPONENT(Story);

}  // namespace game
