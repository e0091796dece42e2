// What the two stand-in ad networks share, owned by the runtime: the behaviour of every placement,
// the advertisements on screen, the deliveries due in a later frame and the callback thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "kits/ads/ad_behaviour.h"
#include "platform/ref.h"
#include "platform/runtime.h"

namespace kit {

class CallbackThread;
class DisplayAdNetwork;
class VideoAdNetwork;

class AdNetworks final : public iron::FrameService {
 public:
  /// The runtime's networks, made on first use. Each placement starts with the behaviour of the
  /// setting "ads.<network>.<placement>", else "ads.default", else no-fill (a network nobody has
  /// configured serves nothing); an unknown behaviour text is logged and counts as no-fill.
  static AdNetworks& of(iron::Runtime& runtime);

  explicit AdNetworks(iron::Runtime& runtime);
  ~AdNetworks() override;

  VideoAdNetwork& first() { return *first_; }
  DisplayAdNetwork& second() { return *second_; }
  iron::Runtime& runtime() const { return runtime_; }
  /// Reads as empty once the runtime, and so these networks, are gone.
  iron::Ref<AdNetworks> ref() { return iron::Ref<AdNetworks>(this, token_); }

  /// No-fill for a name that is not one of kAdPlacements.
  AdBehaviour behaviour(std::string_view placement) const;
  /// Takes effect at the next readiness query, load or show. False for an unknown placement.
  bool set_behaviour(std::string_view placement, AdBehaviour behaviour);

  /// Runs `delivery` on the game thread at the start of the next frame, after what was queued
  /// before it. Callable from any thread.
  void later(std::function<void()> delivery);
  /// Runs `callbacks` on the callback thread and returns once they have run.
  void raise_on_callback_thread(std::vector<std::function<void()>> callbacks);
  /// The callback thread's id (it starts with the first callbacks raised).
  std::thread::id callback_thread_id();

  /// Puts a full-screen advertisement of `placement` on the screen and reports it shown; a tap on
  /// it calls `on_tap` (may be empty). The screen clears when every ad put up has been taken down.
  void put_up_full_screen(std::string_view placement, std::function<void()> on_tap);
  void take_down_full_screen();
  /// Banners shown at the top of the screen; the strip shows while at least one is up.
  void put_up_banner(std::string_view placement);
  void take_down_banner();
  /// The player tapped the full-screen advertisement.
  void tap_full_screen();
  /// "ad: <text>" on the device.
  void report(std::string_view text);

  void pump() override;

 private:
  iron::SceneObject& screen();
  void show_panel(const char* name, int count, std::string_view text);

  iron::Runtime& runtime_;
  iron::LifeTokenPtr token_ = std::make_shared<iron::LifeToken>();
  std::map<std::string, AdBehaviour, std::less<>> behaviours_;
  std::mutex pending_mutex_;  // deliveries come from the callback thread too
  std::vector<std::function<void()>> pending_;
  std::unique_ptr<CallbackThread> callbacks_;
  iron::ObjRef screen_;
  int full_screen_ads_ = 0;
  int banners_ = 0;
  std::function<void()> on_tap_;
  std::unique_ptr<VideoAdNetwork> first_;
  std::unique_ptr<DisplayAdNetwork> second_;
};

}  // namespace kit
