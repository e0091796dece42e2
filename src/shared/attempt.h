// The mission attempt's tally, target, clock and flags, in one place owned by the runtime: one set
// per run, kept across scene loads. The mission manager starts and ends attempts; the enemies count
// their deaths into it, the level object publishes its target and time, the key pickup and the
// story read or raise its flags. The field names are the game's own.
#pragma once

#include <cstdint>

#include "platform/runtime.h"

namespace game {

struct Attempt {
  // The kill tally, counted by EnemyCharacter at every enemy death.
  /// Enemies killed since the last reset; the objectives compare it with `enemies_count`.
  std::int32_t kill = 0;
  /// 100 per enemy killed since the run started; never reset. Shown on the failed screen.
  std::int32_t enemy_kill = 0;
  /// `kill` × 100 as computed at the latest kill; shown as the points of a won mission.
  std::int32_t enemyscore = 0;

  // Published by the mission's level_setting when it starts.
  /// Kill target of the level started last (its `enemies`, at least 1).
  std::int32_t enemies_count = 0;
  /// That level also asks for its key object (its `needs_key`).
  bool needs_key = false;
  /// Remaining time of the attempt in seconds; vGameController counts it down while `time_run`,
  /// and it may go below 0.
  float missiontime = 0.0f;

  // vGameController's flags.
  /// The mission clock runs: set by Continue and the story's resume, cleared by the win and the story.
  bool time_run = false;
  /// The mission has been won; reset when an attempt starts.
  bool Mission = false;
  /// The mission's key object has been picked up; reset when an attempt starts.
  bool key = false;
};

/// The run's attempt.
inline Attempt& attempt(iron::Runtime& runtime) { return runtime.run_wide<Attempt>(); }

}  // namespace game
