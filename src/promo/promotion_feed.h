// What the promotion readers share: where the documents are, who the running game is, the
// download of a list of pictures, and the one-fetch-at-a-time rule of each reader class.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/image_decoder.h"
#include "platform/image/picture_decoder.h"
#include "platform/net/http_client.h"
#include "platform/net/json_value.h"
#include "platform/ref.h"
#include "platform/runtime.h"
#include "platform/sequence.h"

namespace game::promo {

/// The publisher's feed: http://<"feed_host" setting>/games/getjson (https:// in a page).
std::string feed_url(iron::Runtime& runtime);
/// The fixed promotion document: https://<"promo_doc_host" setting>/things/bJK7.json.
std::string fixed_document_url(iron::Runtime& runtime);
/// The running game's store package identifier: the "package_name" setting, else `scene_value`.
std::string own_package_name(iron::Runtime& runtime, const std::string& scene_value);

/// A feed's addresses longer than this are taken for damage: no store page or picture needs more.
inline constexpr std::size_t kMaxAddressBytes = 2048;
/// A game's display name or a feed's title is cut to this many bytes before it is laid out.
inline constexpr std::size_t kMaxFeedTextBytes = 120;

/// The entries of a feed's "games" list (JsonError when it is none) that a reader can use, in
/// document order. An entry whose "packagename" is `*own` is kept as it is: its reader takes its
/// flags with own_flag(). Any other must hold each of `keys` as a text (a string or a number),
/// every key but "GameName" an address within kMaxAddressBytes; one that does not is left out with
/// one log line saying why, so that one bad game never hides the others. With no `own` (a
/// reader that keeps the running game too) every entry is checked.
std::vector<iron::JsonValue> usable_games(iron::Runtime& runtime, const iron::JsonValue& games,
                                          const std::string* own, std::initializer_list<std::string_view> keys);

/// The own entry's flag `key` as a decimal integer; `fallback`, with a log line, when it is
/// missing or no integer.
int own_flag(iron::Runtime& runtime, const iron::JsonValue& game, const char* key, int fallback);

/// A display text of the feed (a game's name, the title), cut to kMaxFeedTextBytes.
std::string feed_text(const iron::JsonValue& value);

/// Enables the scroll-list builder on `holder`, if it has one; it builds its list on its first frame.
void enable_list_builder(const iron::ObjRef& holder);
/// A presenter's icon panel and scroll panel with its list builder: all on, or (a failed fetch)
/// both panels off.
void show_panels(const iron::ObjRef& icons, const iron::ObjRef& scroller, const iron::ObjRef& list_builder);
void hide_panels(const iron::ObjRef& icons, const iron::ObjRef& scroller);
/// Shows `picture` on the UI image of the active object tagged "CPButton"; false when there is none.
bool show_on_promotion_button(iron::Scene& scene, iron::PictureRef picture);

struct PictureOptions {
  explicit PictureOptions(float pivot, std::function<void()> done = {}, double pause = 0.0,
                          std::function<void(std::size_t)> progress = {})
      : pivot(pivot), done(std::move(done)), pause(pause), progress(std::move(progress)) {}

  float pivot;  ///< on both axes
  /// The box the pictures are shown within; bigger ones are scaled down to it. No picture is shown
  /// larger than the reference screen.
  iron::DecodeLimits limits{.max_width = 1280, .max_height = 720};

  /// For icons, which the promotion button shows at no more than this box.
  PictureOptions& as_icons() {
    limits.max_width = limits.max_height = 256;
    return *this;
  }
  /// After the last picture, or at once for an empty list.
  std::function<void()> done;
  double pause;  ///< seconds of game time before each download
  /// After each picture, with the number of pictures now in the list.
  std::function<void(std::size_t)> progress;
};

/// Downloads `addresses` of `record` one after another, each into a picture appended to `target`,
/// while the index is below the current count of `bound`. A download that fails or is no image
/// gets the placeholder picture, so entry i of `target` always belongs to address i. Pictures are
/// decoded on the picture decoder's worker, within its budget.
template <class Record>
iron::Sequence download_pictures(iron::Runtime& runtime, std::shared_ptr<Record> record,
                                 std::vector<std::string> Record::*addresses,
                                 std::vector<std::string> Record::*bound,
                                 std::vector<iron::PictureRef> Record::*target, PictureOptions options) {
  if (!record) co_return;
  for (std::size_t i = 0; i < ((*record).*bound).size(); ++i) {
    if (options.pause > 0) co_await iron::wait_seconds(options.pause);
    const auto& from = (*record).*addresses;
    const auto request = iron::http(runtime).get(i < from.size() ? from[i] : std::string());
    while (!request->done()) co_await iron::wait_seconds(0);
    const auto picture = iron::picture_decoder(runtime).decode(request->body(), options.limits);
    while (!picture->done()) co_await iron::wait_seconds(0);
    auto& list = (*record).*target;
    list.push_back(iron::whole_picture(picture->texture(), options.pivot, options.pivot));
    if (options.progress) options.progress(list.size());
  }
  if (options.done) options.done();
}

/// Fetches `url`, marking `running` (when given) for as long as the fetch lives, which also
/// ends with its scene. On an error logs "ERROR: " and the error text and calls `failed`;
/// otherwise hands the body to `received`.
iron::Sequence fetch_document(iron::Runtime& runtime, std::string url, bool* running,
                              std::function<void()> failed, std::function<void(const std::string&)> received);

/// Waits while `running` is set (a fetch of the same reader class is under way, whose parse would
/// otherwise be replaced by a second one), then calls `then`.
iron::Sequence after_running_fetch(const bool& running, std::function<void()> then);

}  // namespace game::promo
