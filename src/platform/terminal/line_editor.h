// Reads lines typed at a terminal with a prompt, line editing and history (the system's readline).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace iron {

/// One a process: the terminal's line discipline is process-wide.
class LineEditor {
 public:
  /// Tab completes the first word of a line from `commands`. The history starts with the lines of
  /// `history_file` and is written back there (its folder made) when the editor ends.
  LineEditor(std::string prompt, std::vector<std::string> commands, std::filesystem::path history_file);
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  /// Shows the prompt and returns the line typed (non-blank lines join the history), or nothing at
  /// the end of input (Ctrl-D).
  std::optional<std::string> read();

 private:
  std::string prompt_;
  std::filesystem::path history_file_;
};

}  // namespace iron
