// The shipped assets as players get them, over an in-memory store: for tests of the real scenes.
#pragma once

#include <memory>
#include <string>

#include "platform/device.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"

namespace testing_support {

/// A fresh runtime with "CurrentLevel" = `mission`, in `scene`.
inline std::unique_ptr<iron::Runtime> start_shipped_scene(int mission, const std::string& scene = "MainScene") {
  auto store = std::make_unique<iron::MemorySettingsStore>();
  store->set_int("CurrentLevel", mission);
  auto runtime = std::make_unique<iron::Runtime>(iron::RuntimeConfig{}, std::move(store),
                                                 std::make_unique<iron::RecordingDevice>());
  runtime->load_scene_now(scene);
  return runtime;
}

}  // namespace testing_support
