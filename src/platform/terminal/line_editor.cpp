#include "platform/terminal/line_editor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <readline/history.h>
#include <readline/readline.h>

namespace iron {

namespace {

std::vector<std::string> g_commands;

// Called by readline with state 0 for a new word, then again for each further match.
char* next_command(const char* text, int state) {
  static std::size_t index = 0;
  if (state == 0) index = 0;
  while (index < g_commands.size()) {
    const std::string& c = g_commands[index++];
    if (c.compare(0, std::strlen(text), text) == 0) return strdup(c.c_str());
  }
  return nullptr;
}

char** complete(const char* text, int start, int) {
  rl_attempted_completion_over = 1;  // arguments are names in the scene, not file names
  return start == 0 ? rl_completion_matches(text, next_command) : nullptr;
}

// Enough to find last week's commands again, small enough to read at every start.
constexpr int kHistoryLines = 1000;

}  // namespace

LineEditor::LineEditor(std::string prompt, std::vector<std::string> commands, std::filesystem::path history_file)
    : prompt_(std::move(prompt)), history_file_(std::move(history_file)) {
  g_commands = std::move(commands);
  rl_attempted_completion_function = complete;
  stifle_history(kHistoryLines);
  read_history(history_file_.c_str());  // none yet on a first run
}

LineEditor::~LineEditor() {
  std::error_code ignored;
  std::filesystem::create_directories(history_file_.parent_path(), ignored);
  write_history(history_file_.c_str());  // a history that cannot be kept is no reason to complain
  rl_attempted_completion_function = nullptr;
  rl_clear_history();
  g_commands.clear();
}

std::optional<std::string> LineEditor::read() {
  std::fflush(stdout);
  char* raw = readline(prompt_.c_str());
  if (!raw) return std::nullopt;
  std::string line = raw;
  std::free(raw);
  if (line.find_first_not_of(" \t") != std::string::npos) add_history(line.c_str());
  return line;
}

}  // namespace iron
