// What a stand-in ad placement does: set per placement by the game's settings and by the script
// console, so every path of the ad code can be reached without a real network.
#pragma once

#include <optional>
#include <string_view>

namespace kit {

enum class AdBehaviour {
  kReady,     ///< loads and is ready; a shown video is watched to the end
  kSkip,      ///< loads and is ready; a shown video is skipped
  kFailShow,  ///< loads and is ready; showing it fails
  kNoFill,    ///< never ready; every load fails with a message
};

/// "ready", "skip", "fail-show", "no-fill"; nothing for any other text.
std::optional<AdBehaviour> parse_ad_behaviour(std::string_view text);
std::string_view name_of(AdBehaviour behaviour);

/// Every placement of the two networks, named "<network>.<placement>".
inline constexpr std::string_view kAdPlacements[] = {"first.default", "first.rewardedVideo", "second.banner",
                                                     "second.interstitial", "second.rewarded"};
bool is_ad_placement(std::string_view name);

}  // namespace kit
