#include "platform/runtime.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "platform/game_file.h"
#include "platform/nav/nav_store.h"
#include "platform/nav/nav_world.h"
#include "platform/physics/physics_world.h"
#include "platform/settings_store.h"
#include "platform/scene_loader.h"
#include "platform/ui/save_notice.h"

namespace iron {

namespace {
// In real-time play, more steps than this in one frame would only make a slow frame slower; the
// rest is dropped (see Runtime::set_physics_step_cap).
constexpr int kMaxPhysicsStepsPerFrame = 10;
constexpr double kStepSlack = 1e-7;

/// Adds the time its scope takes to one of the frame's phases, when they are timed.
class PhaseTimer {
 public:
  PhaseTimer(FramePhases* phases, double FramePhases::*phase) : phases_(phases), phase_(phase) {
    if (phases_) start_ = std::chrono::steady_clock::now();
  }
  PhaseTimer(const PhaseTimer&) = delete;
  PhaseTimer& operator=(const PhaseTimer&) = delete;
  ~PhaseTimer() {
    if (phases_) phases_->*phase_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  FramePhases* phases_;
  double FramePhases::*phase_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

std::vector<std::string> read_build_order(const std::filesystem::path& assets) {
  const auto file = assets / "scenes" / "build.json";
  const GameFile text = read_game_file(file, kMaxSceneBytes);
  if (!text.read()) throw SceneError(file.string() + ": cannot read the build order (" + text.problem + ")");
  nlohmann::json j = nlohmann::json::parse(text.bytes, nullptr, false);
  if (!j.is_object() || !j["scenes"].is_array())
    throw SceneError(file.string() + ": expected {\"scenes\": [names]}");
  std::vector<std::string> names;
  for (auto& n : j["scenes"]) {
    if (!n.is_string()) throw SceneError(file.string() + ": scene names must be strings");
    names.push_back(n.get<std::string>());
  }
  if (names.empty()) throw SceneError(file.string() + ": the build order is empty");
  return names;
}

Runtime::Runtime(RuntimeConfig config, std::unique_ptr<SettingsStore> store, std::unique_ptr<Device> device)
    : config_(std::move(config)),
      store_(std::move(store)),
      device_(std::move(device)),
      physics_(std::make_unique<PhysicsWorld>()),
      navigation_(std::make_unique<NavWorld>()),
      random_(config_.seed),
      build_order_(read_build_order(config_.assets)),
      scene_(std::make_unique<Scene>(*this)) {
  add_service(std::make_unique<SaveNotice>(*this));
}

Runtime::~Runtime() { scene_.reset(); }

std::string Runtime::setting(std::string_view key, std::string fallback) const {
  for (auto it = config_.settings.rbegin(); it != config_.settings.rend(); ++it)
    if (it->first == key) return it->second;
  return fallback;
}

void Runtime::load_scene(std::string name) { pending_load_ = std::move(name); }

void Runtime::load_scene(std::size_t build_index) {
  // An index outside the build order is kept as an unknown name so the load reports it.
  pending_load_ = build_index < build_order_.size() ? build_order_[build_index]
                                                    : "#" + std::to_string(build_index);
}

void Runtime::load_scene_now(const std::string& name) {
  if (std::find(build_order_.begin(), build_order_.end(), name) == build_order_.end())
    throw SceneError("scene '" + name + "' is not in the build order");
  scene_->clear_for_load();
  active_scene_ = name;
  const std::filesystem::path file = config_.assets / "scenes" / (name + ".json");
  load_scene_file(*scene_, file);
  // The new scene's colliders and walkable surface, before its first step.
  physics_->catch_up();
  navigation_->prepare(*scene_, stored_mesh_path(file));
  scene_loaded_.emit(name);
  starting_ = true;
}

void Runtime::apply_pending_load() {
  if (!pending_load_) return;
  const std::string name = std::move(*pending_load_);
  pending_load_.reset();
  load_scene_now(name);
}

void Runtime::open_url(const std::string& url) {
  if (!is_web_url(url)) {
    log("refused to open a non-web address: " + url);
    return;
  }
  device_->open_url(url);
}

void Runtime::quit() {
  quit_requested_ = true;
  device_->quit();
}

void Runtime::set_listener_volume(float v) { listener_volume_ = std::clamp(v, 0.0f, 1.0f); }

FrameService& Runtime::add_service(std::unique_ptr<FrameService> service) {
  services_.push_back(std::move(service));
  return *services_.back();
}

void Runtime::run_physics_steps(double scaled_seconds) {
  clock_.physics_accumulator_ += scaled_seconds;
  int steps = 0;
  while (clock_.physics_accumulator_ + kStepSlack >= FrameClock::kPhysicsStep) {
    clock_.physics_accumulator_ -= FrameClock::kPhysicsStep;
    if (++steps > kMaxPhysicsStepsPerFrame && cap_physics_steps_) continue;
    clock_.delta_ = FrameClock::kPhysicsStep;
    scene_->flush_first_frames();
    scene_->begin_physics_step();
    {
      PhaseTimer t(phases_, &FramePhases::physics_hooks);
      scene_->run_physics_hooks();
    }
    {
      PhaseTimer t(phases_, &FramePhases::navigation);
      navigation_->step(*scene_, FrameClock::kPhysicsStep);
    }
    {
      PhaseTimer t(phases_, &FramePhases::physics);
      physics_->step(FrameClock::kPhysicsStep);
    }
    scene_->end_physics_step();
  }
}

void Runtime::run_frame(double real_seconds) {
  if (presenter_) presenter_->read_input();
  simulate(real_seconds);
  if (presenter_) presenter_->draw_and_present();
  for (auto& s : services_) s->after_frame();
}

void Runtime::simulate(double real_seconds) {
  // Services first, so whatever they finished is seen by every hook of this frame.
  for (auto& s : services_) s->pump();
  clock_.frame_seconds_ = real_seconds;
  clock_.real_delta_ = static_cast<float>(std::max(0.0, real_seconds));
  if (clock_.suspended_) return;  // no load, physics, hook or sequence moves on
  apply_pending_load();
  ++clock_.frame_;
  const double scaled = std::max(0.0, real_seconds) * clock_.time_scale_;
  scene_->flush_first_frames();
  run_physics_steps(scaled);

  clock_.delta_ = static_cast<float>(scaled);
  clock_.game_time_ += scaled;
  scene_->flush_first_frames();
  {
    PhaseTimer t(phases_, &FramePhases::frame_hooks);
    scene_->run_frame_hooks();
  }
  {
    PhaseTimer t(phases_, &FramePhases::sequences);
    scene_->sequences().resume_due(clock_.game_time_, clock_.frame_);
  }
  scene_->flush_first_frames();
  {
    PhaseTimer t(phases_, &FramePhases::after_frame_hooks);
    scene_->run_after_frame_hooks();
  }
  scene_->destroy_due(clock_.game_time_);
  // What a new scene's start switched on (the chosen hero, the mission's enemies and traffic)
  // joins the physics world and the crowd in the frame that started it, which the loading screen
  // covers, not in the first step of play.
  if (starting_) {
    starting_ = false;
    physics_->catch_up();
    navigation_->settle();
  }
  store_->flush();
}

}  // namespace iron
