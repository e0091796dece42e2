// The running game: one scene at a time, the engine services, and the frame loop.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/asset_folder.h"
#include "platform/device.h"
#include "platform/frame_clock.h"
#include "platform/scene.h"

#include "platform/signal.h"

namespace iron {

class NavWorld;
class PhysicsWorld;
class SettingsStore;

/// An engine service that the runtime owns and drives once per frame (network transfers, sound).
class FrameService {
 public:
  virtual ~FrameService() = default;
  /// Called at the start of every frame, before any hook; must return without blocking.
  virtual void pump() {}
  /// Called at the end of every frame, after it has been shown: for output that follows what the
  /// frame left, such as sound.
  virtual void after_frame() {}
};

/// The screen side of a frame, supplied by a runner with a window: the player's input is read
/// before the simulation, and what it left is drawn and shown after it. Headless runs have none.
class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void read_input() = 0;
  virtual void draw_and_present() = 0;
};

/// Where the simulation's time goes, in seconds summed over the frames run while a runtime was
/// handed it (see Runtime::time_phases): for benchmarks and profiling.
struct FramePhases {
  double physics_hooks = 0;      ///< the components' physics-step hooks: enemy AI, hero, death accounting
  double navigation = 0;         ///< the crowd agents
  double physics = 0;            ///< the physics world's step, its trigger reports and their hooks
  double frame_hooks = 0;        ///< the per-frame hooks
  double sequences = 0;          ///< timed sequences resumed
  double after_frame_hooks = 0;  ///< the after-frame hooks: poses, HUD, minimap, cameras
};

struct RuntimeConfig {
  /// Folder holding scenes/ (scene files and build.json, the build order).
  std::filesystem::path assets = find_asset_folder();
  std::uint32_t seed = 1;
  /// Game settings the components read (store URLs, hosts); see game_settings.h.
  std::vector<std::pair<std::string, std::string>> settings;
};

/// The scene names of `assets`/scenes/build.json, in build order; throws SceneError when the file
/// is missing, malformed or empty.
std::vector<std::string> read_build_order(const std::filesystem::path& assets);

class Runtime {
 public:
  Runtime(RuntimeConfig config, std::unique_ptr<SettingsStore> store, std::unique_ptr<Device> device);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime();

  Scene& scene() { return *scene_; }
  FrameClock& clock() { return clock_; }
  SettingsStore& store() { return *store_; }
  Device& device() { return *device_; }
  PhysicsWorld& physics() { return *physics_; }
  /// The navigation mesh of the scene and its agents, stepped before each physics step.
  NavWorld& navigation() { return *navigation_; }
  std::mt19937& random() { return random_; }
  const RuntimeConfig& config() const { return config_; }
  /// A game setting, or `fallback` when unset.
  std::string setting(std::string_view key, std::string fallback = {}) const;

  // Scenes.
  /// Scene names in build order, from assets/scenes/build.json.
  const std::vector<std::string>& build_order() const { return build_order_; }
  /// Replaces the scene at the start of the next frame. An unknown name or index is a data error
  /// reported (and thrown as SceneError) when the load happens.
  void load_scene(std::string name);
  void load_scene(std::size_t build_index);
  /// Loads at once; used at start-up and by tests. The scene starts in the next frame, as one
  /// loaded by the frame loop starts in the frame that loads it.
  void load_scene_now(const std::string& name);
  const std::string& active_scene_name() const { return active_scene_; }
  /// Raised after a scene has loaded, with its name.
  Signal<const std::string&>& scene_loaded() { return scene_loaded_; }

  // Device services.
  void log(std::string_view text) { device_->log_line(text); }
  /// Opens only http and https URLs; anything else is logged and dropped.
  void open_url(const std::string& url);
  void quit();
  bool quit_requested() const { return quit_requested_; }
  void set_screen_sleep_timeout(int seconds) { device_->set_screen_sleep_timeout(seconds); }

  /// The UI object that has the focus (the last pressed or selected control); may be empty.
  const ObjRef& selected_ui() const { return selected_ui_; }
  void set_selected_ui(ObjRef object) { selected_ui_ = std::move(object); }

  /// Global listener volume, 0 … 1.
  float listener_volume() const { return listener_volume_; }
  void set_listener_volume(float v);

  /// Hands a service to the runtime; it lives until the runtime goes, after the scene.
  FrameService& add_service(std::unique_ptr<FrameService> service);
  /// The first service of type T, or nullptr.
  template <class T>
  T* service() const {
    for (auto& s : services_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  /// The runtime's one value of type T, made (value-initialised) on first use and kept across scene
  /// loads until the runtime goes: the home of values that live for the whole run, such as the
  /// game's class-wide values. A new runtime starts them afresh.
  template <class T>
  T& run_wide() {
    std::shared_ptr<void>& slot = run_wide_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  /// Adds the time of each part of every frame's simulation to `phases` from now on (nullptr:
  /// stops; nothing is timed then). It must outlive its use here.
  void time_phases(FramePhases* phases) { phases_ = phases; }

  /// Whether a frame runs at most a few physics steps and drops the rest of its time (on, the
  /// default: real-time play, where catching up would only make a slow frame slower), or every
  /// step its time needs (off: frames of a fixed length, where physics must keep up with game
  /// time however few frames a second there are).
  void set_physics_step_cap(bool on) { cap_physics_steps_ = on; }

  /// Shows the frames on `presenter` from now on (nullptr: none). It must outlive its use here.
  void set_presenter(Presenter* presenter) { presenter_ = presenter; }

  /// The one frame of every runner: the presenter reads input; the simulation runs (services,
  /// pending scene load, physics steps, frame hooks, sequences, after-frame hooks, destruction,
  /// saving the store); the presenter draws and shows it; the services put out what it left
  /// (sound). `real_seconds` is scaled by the time scale.
  void run_frame(double real_seconds);

 private:
  void simulate(double real_seconds);
  void apply_pending_load();
  void run_physics_steps(double scaled_seconds);

  RuntimeConfig config_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<NavWorld> navigation_;
  FrameClock clock_;
  std::mt19937 random_;
  std::vector<std::string> build_order_;
  std::optional<std::string> pending_load_;
  std::string active_scene_;
  Signal<const std::string&> scene_loaded_;
  ObjRef selected_ui_;
  float listener_volume_ = 1.0f;
  bool quit_requested_ = false;
  bool cap_physics_steps_ = true;
  bool starting_ = false;  // a scene was loaded and the frame that starts it has not ended yet
  Presenter* presenter_ = nullptr;
  FramePhases* phases_ = nullptr;
  std::vector<std::unique_ptr<FrameService>> services_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> run_wide_;
  std::unique_ptr<Scene> scene_;  // last: destroyed first, while the services it uses still exist
};

}  // namespace iron
