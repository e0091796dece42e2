/*
 * Holds the helpers the promotion readers build on: document addresses, checked parsing, panel
 * switching and a fetch guarded by a flag. fetch_document raises the caller's flag while it runs,
 * and after_running_fetch lets a second reader wait on that same flag. Trouble inside one game
 * entry or own flag is caught and logged here, whereas a bad display text is left to the caller's
 * handling.
 */
#include "promo/promotion_feed.h"

#include "platform/log_text.h"
#include "platform/net/http_client.h"
#include "platform/scene.h"
#include "platform/ui/visibility.h"
#include "platform/ui/widgets.h"
#include "promo/JsonScrollHandler.h"

namespace game::promo {

std::string feed_url(iron::Runtime& runtime) {
  return std::string(iron::service_scheme()) + "://" + runtime.setting("feed_host") + "/games/getjson";
}

std::string fixed_document_url(iron::Runtime& runtime) {
  return "https://" + runtime.setting("promo_doc_host") + "/things/bJK7.json";
}

std::string own_package_name(iron::Runtime& runtime, const std::string& scene_value) {
  return runtime.setting("package_name", scene_value);
}

std::vector<iron::JsonValue> usable_games(iron::Runtime& runtime, const iron::JsonValue& games,
                                          const std::string* own, std::initializer_list<std::string_view> keys) {
  std::vector<iron::JsonValue> usable;
  for (std::size_t i = 0; i < games.size(); ++i) {
    const iron::JsonValue game = games[i];
    try {
      // Given `own`, an entry without a readable "packagename" throws here and is left out, even
      // if `keys` does not name it.
      if (own && game["packagename"].text() == *own) {
        usable.push_back(game);
        continue;
      }
      for (const std::string_view key : keys) {
        const std::string text = game[key].text();
        // Names are exempt because feed_text() cuts them instead; an address of 2048 bytes passes
        // and one of 2049 does not.
        if (key != "GameName" && text.size() > kMaxAddressBytes)
          throw iron::JsonError("games[" + std::to_string(i) + "]." + std::string(key) + " is longer than " +
                                std::to_string(kMaxAddressBytes) + " bytes");
      }
      usable.push_back(game);
    } catch (const iron::JsonError& e) {
      runtime.log("feed: leaving out a game: " + iron::excerpt(e.what()));
    }
  }
  return usable;
}

int own_flag(iron::Runtime& runtime, const iron::JsonValue& game, const char* key, int fallback) {
  try {
    return iron::parse_decimal(game[key].text(), key);
  } catch (const iron::JsonError& e) {
    runtime.log("feed: " + iron::excerpt(e.what()) + "; keeping " + std::to_string(fallback));
    return fallback;
  }
}

std::string feed_text(const iron::JsonValue& value) {
  const std::string text = value.text();
  // 120 bytes pass unchanged; 121 are cut to at most 120, plus the ellipsis, which takes 3 bytes
  // more in UTF-8.
  return text.size() <= kMaxFeedTextBytes ? text : std::string(iron::utf8_prefix(text, kMaxFeedTextBytes)) + "…";
}

void enable_list_builder(const iron::ObjRef& holder) {
  if (!holder) return;
  if (auto* builder = holder->get<JsonScrollHandler>()) builder->set_enabled(true);
}

void show_panels(const iron::ObjRef& icons, const iron::ObjRef& scroller, const iron::ObjRef& list_builder) {
  iron::show({icons, scroller});
  enable_list_builder(list_builder);
}

void hide_panels(const iron::ObjRef& icons, const iron::ObjRef& scroller) {
  iron::hide({icons, scroller});
}

bool show_on_promotion_button(iron::Scene& scene, iron::PictureRef picture) {
  iron::SceneObject* button = scene.find_with_tag("CPButton");
  auto* image = button ? button->get<iron::Image>() : nullptr;
  if (!image) return false;
  image->sprite = std::move(picture);
  return true;
}

namespace {
// Ties the flag to the fetch's lifetime: the destructor clears it on a normal end and also when
// the sequence is destroyed mid-wait. Left set, it would keep after_running_fetch() waiting.
class RunningFetch {
 public:
  explicit RunningFetch(bool* flag) : flag_(flag) {
    if (flag_) *flag_ = true;
  }
  RunningFetch(const RunningFetch&) = delete;
  RunningFetch& operator=(const RunningFetch&) = delete;
  ~RunningFetch() {
    if (flag_) *flag_ = false;
  }

 private:
  bool* flag_;
};
}  // namespace

iron::Sequence fetch_document(iron::Runtime& runtime, std::string url, bool* running,
                              std::function<void()> failed, std::function<void(const std::string&)> received) {
  // Lives until the callbacks have returned, so a waiting reader goes on only after `received` has
  // finished with the body.
  const RunningFetch mark(running);
  const auto request = iron::http(runtime).get(url);
  while (!request->done()) co_await iron::wait_seconds(0);
  if (!request->error().empty()) {
    runtime.log("ERROR: " + request->error());
    if (failed) failed();
  } else if (received) {
    received(request->body());
  }
}

// `running` is a reference read again after each wait, so the flag must outlive this sequence.
// `then` runs after a failed fetch too, so it can't assume a record exists.
iron::Sequence after_running_fetch(const bool& running, std::function<void()> then) {
  while (running) co_await iron::wait_seconds(0);
  if (then) then();
}

}  // namespace game::promo
