// How the rest of the game asks for advertisements: find the object named "AdsManager" at each
// call and hand it the request. Every call returns at once; an advertisement that can't be shown
// is simply not shown.
#pragma once

namespace iron {
class Scene;
}

namespace game::ads {

/// A full-screen video.
void show_video(iron::Scene& scene);
/// A rewarded video; the ad manager pays its reward itself when the video is watched to the end.
void show_rewarded(iron::Scene& scene);
/// An interstitial.
void show_interstitial(iron::Scene& scene);

}  // namespace game::ads
