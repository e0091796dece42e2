// SIGINT and SIGTERM as a request to stop, so that the game ends the normal way (the store saved,
// the console's history written) instead of where it stands.
#pragma once

namespace iron {

/// While one lives, SIGINT and SIGTERM only set the stop request; a second one ends the process
/// at once, as without it, for a game that no longer answers. They interrupt a blocking read (a
/// script piped in) rather than resume it. The signals' earlier handling comes back with its end.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
};

/// The signal that asked the game to stop since the process began, or 0.
int stop_signal();

}  // namespace iron
