/*
 * Builds a vertical list of promoted games from CallForData's record and opens the store link of
 * the entry pressed. The record must be there on the first frame, since the builder looks once and
 * ends without one. Entries are made one at a time, each waiting for a download, and an object's
 * name is what ties it to its index in the record.
 */
#include "promo/JsonScrollHandler.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "platform/net/http_client.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"
#include "promo/CallForData.h"

namespace game {

void JsonScrollHandler::declare(iron::Fields<JsonScrollHandler>& f) {
  IRON_FIELDS(f, ScrollViewContent, Button_instantiate);
  IRON_OPS(f, ClickOnScrollView);
}

void JsonScrollHandler::on_first_frame() { start_sequence(BuildList()); }

iron::Sequence JsonScrollHandler::BuildList() {
  const std::shared_ptr<PromotionRecord> record = CallForData::wide(runtime()).parseJSON;
  if (!record) co_return;
  const iron::OperationDecl* click = kind().operation("ClickOnScrollView");
  for (std::size_t i = 0; i < record->BackImageLink.size(); ++i) {
    // Checked every turn, because the content may be gone after the wait for the previous entry's
    // download.
    if (!ScrollViewContent) co_return;
    iron::SceneObject* made = scene().instantiate(Button_instantiate, ScrollViewContent->position(),
                                                  ScrollViewContent->rotation(), ScrollViewContent.get());
    if (!made) co_return;
    made->set_name(std::to_string(i));
    // There are no layout groups: entries stack downwards from the template's place.
    if (auto* rect = made->get<iron::UiRect>()) rect->y += static_cast<float>(i) * rect->height;
    // The raw pointer is not used past the wait; this reference tells afterwards whether the entry
    // still exists.
    const iron::ObjRef entry = made->ref();
    // The list shows the picture converted earlier; this second download only paces the entries.
    const auto request = iron::http(runtime()).get(record->BackImageLink[i]);
    while (!request->done()) co_await iron::wait_seconds(0);
    if (!entry) continue;
    // An entry whose converted picture has not arrived keeps the template's sprite.
    if (auto* image = entry->get<iron::Image>(); image && i < record->BackImages.size())
      image->sprite = record->BackImages[i];
    if (auto* button = entry->get<iron::Button>()) button->on_click.add({ref<iron::Component>(), click, {}});
  }
}

void JsonScrollHandler::ClickOnScrollView() {
  const iron::SceneObject* selected = runtime().selected_ui().get();
  const std::shared_ptr<PromotionRecord> record = CallForData::wide(runtime()).parseJSON;
  if (!selected || !record) return;
  const std::string& name = selected->name();
  std::int16_t index = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  // The whole name must be a number from 0 to 32767: "12" gives 12, while "12a", "-1" and "40000"
  // are ignored.
  if (ec != std::errc() || end != name.data() + name.size() || index < 0) return;
  if (static_cast<std::size_t>(index) >= record->link.size()) return;
  runtime().open_url(record->link[static_cast<std::size_t>(index)]);
}

IRON_COMPONENT(JsonScrollHandler);

}  // namespace game
