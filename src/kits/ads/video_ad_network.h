// Stand-in for the first ad network's SDK: full-screen videos from named placements, with a
// result for the caller that asks for one.
#pragma once

#include <functional>
#include <set>
#include <string>

namespace iron {
class Runtime;
}

namespace kit {

class AdNetworks;

/// How a shown video ended.
enum class ShowResult { kFailed = 0, kSkipped = 1, kFinished = 2 };
const char* name_of(ShowResult result);

struct ShowOptions {
  /// Called on the game thread in a later frame, once the video has ended (or failed to show).
  std::function<void(ShowResult)> result_callback;
};

class VideoAdNetwork {
 public:
  /// The placement `show()` and `is_ready()` mean.
  static constexpr const char* kDefaultPlacement = "default";

  /// The runtime's first network.
  static VideoAdNetwork& of(iron::Runtime& runtime);
  explicit VideoAdNetwork(AdNetworks& networks) : networks_(networks) {}

  /// Starts loading every placement; from the next frame on a placement is ready unless its
  /// behaviour is no-fill. An empty game id initialises nothing. Test mode makes no difference to
  /// a stand-in, which serves its configured behaviour either way.
  void initialize(const std::string& game_id, bool test_mode);
  bool is_initialized() const { return initialized_; }

  /// Ready: loaded, not on screen right now, and not no-fill.
  bool is_ready() const { return is_ready(kDefaultPlacement); }
  bool is_ready(const std::string& placement) const;

  /// Shows the default placement; nothing comes back.
  void show() { show(kDefaultPlacement, {}); }
  /// Shows `placement`. The video stays on screen as long as full-screen ads play (see
  /// AdNetworks), then ends as its behaviour says and the result reaches `options`; a video the
  /// player closes early ends as skipped. A placement that is not ready, or whose showing fails,
  /// puts nothing on screen and ends as failed in the next frame.
  void show(const std::string& placement, ShowOptions options);

 private:
  void end(const std::string& placement, const ShowOptions& options, ShowResult result);

  AdNetworks& networks_;
  bool initialized_ = false;
  bool loaded_ = false;
  std::set<std::string> on_screen_;
};

}  // namespace kit
