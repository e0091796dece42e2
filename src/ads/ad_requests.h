// How the rest of the game asks for advertisements: find the object named "AdsManager" at each
// call and hand it the request. Every call returns at once; an advertisement that can't be shown
// is simply not shown, and without an "AdsManager" in the scene nothing happens.
#pragma once

#include "platform/scene.h"

namespace game::ads {

/// A full-screen video (`orvaAdManager.ShowAd`).
void show_video(iron::Scene& scene);
/// A rewarded video; the ad manager pays its reward itself when the video is watched to the end
/// (`orvaAdManager.ShowRewardedAd`).
void show_rewarded(iron::Scene& scene);
/// An interstitial (`InterstitialAds.ShowInterstitial`).
void show_interstitial(iron::Scene& scene);
/// The game's own promotional interstitial on the object named "Interstitial", the last fallback
/// of every placement; nothing when that object or its promotion component is missing.
void show_promotional_interstitial(iron::Scene& scene);

/// Component T of the active object named "AdsManager", or nullptr.
template <class T>
T* on_ads_manager(iron::Scene& scene) {
  iron::SceneObject* manager = scene.find("AdsManager");
  return manager ? manager->get<T>() : nullptr;
}

}  // namespace game::ads
