// Reads lines typed at a terminal with a prompt, line editing and history (the system's readline).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace iron {

/// One a process: the terminal's line discipline is process-wide.
class LineEditor {
 public:
  /// Tab completes the first word of a line from `commands`.
  LineEditor(std::string prompt, std::vector<std::string> commands);
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  /// Shows the prompt and returns the line typed (non-blank lines join the history), or nothing at
  /// the end of input (Ctrl-D).
  std::optional<std::string> read();

 private:
  std::string prompt_;
};

}  // namespace iron
