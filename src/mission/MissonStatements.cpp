/*
 * At start the stored mission number picks one briefing, which the shared type_out appends to the
 * text found below this object.
 */
#include "mission/MissonStatements.h"

#include "mission/Story_typing.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"

namespace game {

void MissonStatements::declare(iron::Fields<MissonStatements>& f) {
  IRON_FIELDS(f, missionStatements, letterPause, tik);
}

void MissonStatements::on_first_frame() {
  currentLevel = runtime().store().get_int("CurrentLevel", 1);
  if (auto* text = object().get_in_children<iron::Text>()) textcomp = text->ref<iron::Text>();
  start_sequence(TypeText());
}

iron::Sequence MissonStatements::TypeText() {
  // Missions count from 1: with 5 briefings, mission 5 reads index 4, while 0 or 6 types an empty
  // string.
  const bool known = currentLevel >= 1 && currentLevel <= static_cast<int>(missionStatements.size());
  // The callback holds its own copy of `tik`, so it does not reach back into this component.
  return type_out(textcomp, known ? missionStatements[static_cast<std::size_t>(currentLevel - 1)] : std::string(),
                  letterPause, [tik = tik] {
                    if (tik) tik->play();
                  });
}

IRON_COMPONENT(MissonStatements);

}  // namespace game
