#include "platform/terminal/line_editor.h"

#include <sys/select.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include <readline/history.h>
#include <readline/readline.h>

#include "platform/game_file.h"

namespace iron {

namespace {

std::vector<std::string> g_commands;
volatile sig_atomic_t g_interrupted = 0;
struct sigaction g_before_interrupt {};
// The line readline handed over, and whether it has; a null line is the end of input.
bool g_line_done = false;
bool g_end_of_input = false;
std::string g_line;

void on_interrupt(int) { g_interrupted = 1; }

void on_line(char* raw) {
  // Removed at once, or readline would show the next prompt before the line has run.
  rl_callback_handler_remove();
  g_line_done = true;
  g_end_of_input = !raw;
  g_line = raw ? raw : "";
  std::free(raw);
}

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

/// Ctrl-C at the prompt: whatever was being typed (a search included) is dropped, and a new
/// prompt shows on the next line.
void drop_line() {
  rl_free_line_state();
  rl_callback_sigcleanup();
  rl_replace_line("", 0);
  using_history();  // the next Up starts again from the newest line
  rl_crlf();
  rl_on_new_line();
  rl_redisplay();
}

// Enough to find last week's commands again, small enough to read at every start.
constexpr int kHistoryLines = 1000;

}  // namespace

LineEditor::LineEditor(std::string prompt, std::vector<std::string> commands, std::filesystem::path history_file)
    : prompt_(std::move(prompt)), history_file_(std::move(history_file)) {
  g_commands = std::move(commands);
  rl_attempted_completion_function = complete;
  rl_catch_signals = 0;  // SIGINT is ours: readline would pass it on and read on
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &g_before_interrupt);  // no SA_RESTART: a waiting prompt wakes up
  stifle_history(kHistoryLines);
  // A history that is no file (a FIFO, a device, a folder) would hold the prompt until someone
  // wrote or read it: it is left alone, and this session's lines are not kept.
  if (!non_file_kind(history_file_).empty()) {
    history_file_.clear();
    return;
  }
  // Lines are appended as they are entered, which needs the file to exist.
  std::error_code ignored;
  std::filesystem::create_directories(history_file_.parent_path(), ignored);
  std::ofstream(history_file_, std::ios::app);
  history_truncate_file(history_file_.c_str(), kHistoryLines);
  // Read the way the game reads every file: bounded, whatever the file has grown to.
  const GameFile history = read_game_file(history_file_, kMaxHistoryBytes);
  std::istringstream lines(history.bytes);
  for (std::string line; std::getline(lines, line);) add_history(line.c_str());
}

LineEditor::~LineEditor() {
  sigaction(SIGINT, &g_before_interrupt, nullptr);
  rl_attempted_completion_function = nullptr;
  rl_clear_history();
  g_commands.clear();
}

std::optional<std::string> LineEditor::read() {
  std::fflush(stdout);
  g_interrupted = 0;
  g_line_done = false;
  rl_callback_handler_install(prompt_.c_str(), on_line);
  // Ctrl-C is let through only while waiting for a key, so it is seen at once and never in the
  // middle of readline's work on one.
  sigset_t interrupt, outside;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigprocmask(SIG_BLOCK, &interrupt, &outside);
  sigset_t waiting = outside;
  sigdelset(&waiting, SIGINT);
  const int in = fileno(rl_instream ? rl_instream : stdin);
  while (!g_line_done) {
    if (g_interrupted) {
      g_interrupted = 0;
      drop_line();
      continue;
    }
    fd_set keys;
    FD_ZERO(&keys);
    FD_SET(in, &keys);
    if (pselect(in + 1, &keys, nullptr, nullptr, nullptr, &waiting) < 0) {
      if (errno == EINTR) continue;
      rl_callback_handler_remove();  // the terminal is gone: the end of input
      break;
    }
    rl_callback_read_char();
  }
  sigprocmask(SIG_SETMASK, &outside, nullptr);
  if (!g_line_done || g_end_of_input) return std::nullopt;
  if (g_line.find_first_not_of(" \t") != std::string::npos) {
    add_history(g_line.c_str());
    // A history that cannot be kept is no reason to complain.
    if (!history_file_.empty()) append_history(1, history_file_.c_str());
  }
  return std::exchange(g_line, {});
}

bool LineEditor::interrupted() const { return g_interrupted != 0; }

}  // namespace iron
