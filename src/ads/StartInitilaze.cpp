/*
 * Hands the network a callback held in a function-local static, so the reference stays valid after
 * the component is gone.
 */
#include "ads/StartInitilaze.h"

#include "kits/ads/display_ad_network.h"

namespace game {

const std::function<void()>& StartInitilaze::initComplete() {
  static const std::function<void()> callback = [] {};
  return callback;
}

void StartInitilaze::on_first_frame() { kit::DisplayAdNetwork::of(runtime()).initialize(initComplete()); }

IRON_COMPONENT(StartInitilaze);

}  // namespace game
