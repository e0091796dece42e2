// A mission under way for the benchmarks: the play scene loaded from an asset folder, the
// briefing closed and the hero put among the mission's enemies, who have come for it.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/runtime.h"

namespace kit {
class HeroController;
}

namespace bench {

/// Seconds per frame of the window at 60 frames per second.
inline constexpr double kFrame60 = 1.0 / 60;

struct MissionWorld {
  std::unique_ptr<iron::Runtime> runtime;
  kit::HeroController* hero = nullptr;

  /// One frame; the hero is healed first, so the fight goes on for as long as the benchmark.
  void frame(double seconds);
};

/// The play scene of `assets` (the shipped one by default) with `mission` chosen, after the frame
/// that loaded and started it; `real_time` makes the walkable surface on a worker, as the window does.
MissionWorld mission_loaded(int mission, const std::filesystem::path& assets = IRONPOLIS_ASSET_DIR,
                            bool real_time = false);
/// Presses the briefing's Continue.
void close_briefing(MissionWorld& w);
/// Loaded and the briefing closed.
MissionWorld mission_start(int mission, const std::filesystem::path& assets = IRONPOLIS_ASSET_DIR);
/// Then the hero among the mission's enemies, and two seconds for them to close in and fight.
MissionWorld mission_engaged(int mission, const std::filesystem::path& assets = IRONPOLIS_ASSET_DIR);

/// The asset folder whose play scene has `crowd` times the enemies and traffic (1: the shipped one).
std::filesystem::path crowd_assets(int crowd);

}  // namespace bench
