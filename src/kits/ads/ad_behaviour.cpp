/*
 * Converts ad behaviours to and from their setting texts through one table, so both directions
 * agree on the spelling.
 */
#include "kits/ads/ad_behaviour.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kit {

namespace {
constexpr std::pair<AdBehaviour, std::string_view> kNames[] = {
    {AdBehaviour::kReady, "ready"},
    {AdBehaviour::kSkip, "skip"},
    {AdBehaviour::kFailShow, "fail-show"},
    {AdBehaviour::kNoFill, "no-fill"},
};
}  // namespace

// Matches exactly, case included: "skip" gives kSkip, while "Skip" gives nothing.
std::optional<AdBehaviour> parse_ad_behaviour(std::string_view text) {
  for (auto& [behaviour, name] : kNames)
    if (name == text) return behaviour;
  return std::nullopt;
}

std::string_view name_of(AdBehaviour behaviour) {
  for (auto& [b, name] : kNames)
    if (b == behaviour) return name;
  // Reached only by a value outside the table; "?" doesn't parse back.
  return "?";
}

bool is_ad_placement(std::string_view name) {
  return std::find(std::begin(kAdPlacements), std::end(kAdPlacements), name) != std::end(kAdPlacements);
}

}  // namespace kit
