// Fixtures of the menu tests: the shipped menu scenes, optionally with an "AdsManager" like the
// one the main menu keeps for the run, and settings under which every ad placement is served.
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/runtime.h"

namespace menu_test {

/// assets/scenes/<name>.json, with an ad manager paying 250 coins per rewarded video when asked.
inline std::string shipped_scene(const std::string& name, bool with_ads_manager = true) {
  std::ifstream in(std::string(IRONPOLIS_ASSET_DIR) + "/scenes/" + name + ".json");
  nlohmann::json scene = nlohmann::json::parse(in);
  if (with_ads_manager)
    scene["objects"].push_back(
        {{"name", "AdsManager"},
         {"components",
          {{{"type", "orvaAdManager"}, {"RewardPlayerPreference", "Score"}, {"AmountOfReward", 250}},
           {{"type", "InterstitialAds"}},
           {{"type", "RewardedVideo"}}}}});
  return scene.dump();
}

inline constexpr const char* kEmptyScene = R"({"objects": []})";

/// Every placement ready, demo identifiers.
inline iron::RuntimeConfig serving_ads() {
  iron::RuntimeConfig config;
  config.settings = {{"ads.default", "ready"},
                     {"ad_first_game_id", "demo-1"},
                     {"ad_second_interstitial_unit", "demo-interstitial"},
                     {"ad_second_rewarded_unit", "demo-rewarded"},
                     {"ad_second_banner_unit", "demo-banner"},
                     {"store_url", "https://store.example/ironpolis"},
                     {"publisher_url", "https://store.example/publisher"}};
  return config;
}

}  // namespace menu_test
