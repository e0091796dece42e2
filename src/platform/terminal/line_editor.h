// Reads lines typed at a terminal with a prompt, line editing and history (the system's readline).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace iron {

/// One a process: the terminal's line discipline is process-wide. While it lives, Ctrl-C
/// (SIGINT) belongs to it, as in a shell: at the prompt it drops the line being typed, and while
/// the caller runs a line it is only noted (interrupted()), for the caller to stop at a point of
/// its choosing.
class LineEditor {
 public:
  /// Tab completes the first word of a line from `commands`. The history starts with the last
  /// lines of `history_file` (its folder made); each line entered is added to it at once, so no
  /// way of ending loses it.
  LineEditor(std::string prompt, std::vector<std::string> commands, std::filesystem::path history_file);
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  /// Shows the prompt and returns the line typed (non-blank lines join the history), or nothing at
  /// the end of input (Ctrl-D). Ctrl-C drops what was typed and shows a new prompt.
  std::optional<std::string> read();

  /// Ctrl-C was pressed since read() last returned a line.
  bool interrupted() const;

 private:
  std::string prompt_;
  std::filesystem::path history_file_;
};

}  // namespace iron
