/*
 * Simulates an ad network with named placements that, once initialised, all become loaded together
 * through one flag. A showing passes from is_ready() to the full-screen display and then to end(),
 * which reports the result and calls the caller back; a refused showing goes to end() through the
 * queue instead.
 */
#include "kits/ads/video_ad_network.h"

#include "kits/ads/ad_networks.h"

namespace kit {

namespace {
// The shared AdNetworks knows placements by this prefixed name, so "default" becomes
// "first.default", while on_screen_ keeps the bare name.
std::string placement_name(const std::string& placement) { return "first." + placement; }
}  // namespace

const char* name_of(ShowResult result) {
  switch (result) {
    case ShowResult::kFailed: return "failed";
    case ShowResult::kSkipped: return "skipped";
    case ShowResult::kFinished: return "finished";
  }
  return "?";
}

VideoAdNetwork& VideoAdNetwork::of(iron::Runtime& runtime) { return AdNetworks::of(runtime).first(); }

void VideoAdNetwork::initialize(const std::string& game_id, bool /*test_mode*/) {
  // A repeated call changes nothing, but one with an empty id leaves a later valid call free to
  // initialise.
  if (game_id.empty() || initialized_) return;
  initialized_ = true;
  networks_.later([this] { loaded_ = true; });
}

bool VideoAdNetwork::is_ready(const std::string& placement) const {
  return loaded_ && !on_screen_.contains(placement) && !networks_.held_back(placement_name(placement)) &&
         networks_.behaviour(placement_name(placement)) != AdBehaviour::kNoFill;
}

void VideoAdNetwork::show(const std::string& placement, ShowOptions options) {
  const AdBehaviour behaviour = networks_.behaviour(placement_name(placement));
  // No-fill is already covered by is_ready(), so only fail-show needs its own test.
  if (!is_ready(placement) || behaviour == AdBehaviour::kFailShow) {
    networks_.later([this, placement, options] { end(placement, options, ShowResult::kFailed); });
    return;
  }
  on_screen_.insert(placement);
  const ShowResult played = behaviour == AdBehaviour::kSkip ? ShowResult::kSkipped : ShowResult::kFinished;
  networks_.put_up_full_screen(placement_name(placement), {}, [this, placement, options, played](AdEnding ending) {
    // The placement loads its next video while this one plays: ready again at once.
    on_screen_.erase(placement);
    end(placement, options, ending == AdEnding::kClosedEarly ? ShowResult::kSkipped : played);
  });
}

void VideoAdNetwork::end(const std::string& placement, const ShowOptions& options, ShowResult result) {
  // Without a callback the result isn't reported either, as with the show() that takes no
  // arguments.
  if (!options.result_callback) return;
  networks_.report(placement_name(placement) + " " + name_of(result));
  options.result_callback(result);
}

}  // namespace kit
