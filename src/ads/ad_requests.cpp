#include "ads/ad_requests.h"

#include <string>

#include "platform/runtime.h"
#include "platform/scene.h"

namespace game::ads {

namespace {
// Until the ad manager's components exist the request can only be noted.
void request(iron::Scene& scene, const char* what) {
  if (!scene.find("AdsManager")) {
    scene.runtime().log(std::string("AdsManager missing: ") + what + " not shown");
    return;
  }
  scene.runtime().log(std::string("AdsManager has no ") + what + " placement yet");
}
}  // namespace

void show_video(iron::Scene& scene) { request(scene, "video ad"); }
void show_rewarded(iron::Scene& scene) { request(scene, "rewarded video"); }
void show_interstitial(iron::Scene& scene) { request(scene, "interstitial"); }

}  // namespace game::ads
