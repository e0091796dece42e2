// A runtime over scene texts written to a temporary assets folder, with an in-memory store and a
// recording device: the fixture most tests build on.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/device.h"
#include "platform/fields.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/settings_store.h"

namespace testing_support {

/// Thrown by a TestGame look-up that found nothing, after the test has been failed.
struct LookupFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Scenes by name, in build order; the first one is loaded at once.
using SceneTexts = std::initializer_list<std::pair<std::string, std::string>>;

class TestGame {
 public:
  explicit TestGame(SceneTexts scenes, iron::RuntimeConfig config = {}) {
    dir_ = std::filesystem::temp_directory_path() /
           ("ironpolis-test-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_ / "scenes");
    std::string order = "{\"scenes\": [";
    for (auto& [name, text] : scenes) {
      std::ofstream(dir_ / "scenes" / (name + ".json")) << text;
      order += (order.back() == '[' ? "\"" : ", \"") + name + "\"";
    }
    std::ofstream(dir_ / "scenes" / "build.json") << order << "]}";
    config.assets = dir_;
    auto store = std::make_unique<iron::MemorySettingsStore>();
    auto device = std::make_unique<iron::RecordingDevice>();
    store_ = store.get();
    device_ = device.get();
    runtime_ = std::make_unique<iron::Runtime>(config, std::move(store), std::move(device));
    runtime_->load_scene_now(scenes.begin()->first);
  }
  ~TestGame() {
    runtime_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  iron::Runtime& runtime() { return *runtime_; }
  iron::Scene& scene() { return runtime_->scene(); }
  iron::SettingsStore& store() { return *store_; }
  iron::RecordingDevice& device() { return *device_; }

  /// Runs `n` frames of `dt` real seconds.
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) runtime_->run_frame(dt);
  }
  /// Runs whole frames of 1/60 s covering `seconds`.
  void seconds(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }

  /// The object at `path`, active or not. When there is none the test fails, and LookupFailed ends
  /// it (gtest reports the exception), rather than the test binary crashing on a null reference.
  iron::SceneObject& object(const std::string& path) {
    iron::SceneObject* o = scene().find_any(path);
    if (!o) fail_lookup("no object " + path);
    return *o;
  }
  /// The component T on the object at `path`; fails the test like object() when there is none.
  template <class T>
  T& get(const std::string& path) {
    T* c = object(path).get<T>();
    if (!c) fail_lookup("no " + iron::kind_for<T>().name + " on " + path);
    return *c;
  }
  /// Log lines the game wrote, in order.
  std::vector<std::string> logs() const {
    std::vector<std::string> lines;
    for (auto& e : device_->entries())
      if (e.kind == iron::RecordingDevice::Entry::Kind::kLog) lines.push_back(e.text);
    return lines;
  }

 private:
  [[noreturn]] static void fail_lookup(const std::string& what) {
    ADD_FAILURE() << what;
    throw LookupFailed(what);
  }

  std::filesystem::path dir_;
  iron::MemorySettingsStore* store_ = nullptr;
  iron::RecordingDevice* device_ = nullptr;
  std::unique_ptr<iron::Runtime> runtime_;
};

}  // namespace testing_support
