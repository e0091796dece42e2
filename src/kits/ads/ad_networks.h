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

/// How a full-screen advertisement left the screen.
enum class AdEnding { kPlayedOut, kClosedEarly };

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

  /// Puts a full-screen advertisement of `placement` on the screen and reports it shown. It plays
  /// for the setting "ads.show_seconds" of real time (0, the default, ends it at the start of the
  /// next frame) unless the player closes it first; then it leaves the screen and `on_end` runs on
  /// the game thread. A tap on it calls `on_tap`. Either may be empty. The newest ad is the one on
  /// screen; the screen clears when every ad put up has ended.
  void put_up_full_screen(std::string_view placement, std::function<void()> on_tap,
                          std::function<void(AdEnding)> on_end);
  /// The player closed the full-screen advertisement on screen: it ends at the start of the next
  /// frame as closed early.
  void close_full_screen();
  /// The player tapped the full-screen advertisement on screen.
  void tap_full_screen();
  /// Real seconds the full-screen advertisement on screen has left to play; 0 without one.
  float full_screen_seconds_left() const;
  /// Full-screen advertisements are paced as networks are configured to: within the setting
  /// "ads.fullscreen_min_interval_s" (seconds of real time, default 90; 0 serves every request) of
  /// the last one that came up, a paced placement counts as not ready, keeping what it loaded, and
  /// is ready again afterwards. The first network's rewarded video, which the player asks for, is
  /// never held back; the game's own promotional interstitial is ("promo.interstitial").
  bool held_back(std::string_view placement) const;
  /// A full-screen advertisement of the game's own came up: the interval starts again.
  void count_full_screen() { last_full_screen_at_ = real_seconds_; }
  /// Banners shown at the top of the screen; the strip shows while at least one is up.
  void put_up_banner(std::string_view placement);
  void take_down_banner();
  /// "ad: <text>" on the device.
  void report(std::string_view text);

  void pump() override;

 private:
  struct FullScreenAd {
    int id;
    std::string placement;
    std::function<void()> on_tap;
    std::function<void(AdEnding)> on_end;
    float seconds_left;
  };
  iron::SceneObject& screen();
  void show_panel(const char* name, bool shown, std::string_view text);
  void show_full_screen();
  void end_full_screen(int id, AdEnding ending);

  iron::Runtime& runtime_;
  iron::LifeTokenPtr token_ = std::make_shared<iron::LifeToken>();
  std::map<std::string, AdBehaviour, std::less<>> behaviours_;
  std::mutex pending_mutex_;  // deliveries come from the callback thread too
  std::vector<std::function<void()>> pending_;
  std::unique_ptr<CallbackThread> callbacks_;
  iron::ObjRef screen_;
  float show_seconds_ = 0;
  double min_interval_ = 0;
  double real_seconds_ = 0;          // real time the networks have run, summed over the frames
  double last_full_screen_at_ = -1;  // when the last full-screen ad came up; < 0 before the first
  std::vector<FullScreenAd> full_screen_;  // the newest, last, is on screen
  int next_full_screen_id_ = 0;
  int banners_ = 0;
  std::unique_ptr<VideoAdNetwork> first_;
  std::unique_ptr<DisplayAdNetwork> second_;
};

}  // namespace kit
