// The console a person types at: the game headless on a pseudo-terminal, with no script.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <string>

#include "app/script_console.h"
#include "support/run_game.h"

namespace {

using testing_support::TempDir;

// Starts the real game on a pseudo-terminal, types keys into it and reads back what a person would
// see. Each step waits for the prompt before it types, and because the wait consumes what it
// returns, the next wait can't be satisfied by an old prompt. A session ends with Ctrl-D followed
// by wait_exit, which collects the exit status; otherwise the destructor kills the game.
constexpr const char* kPrompt = "ironpolis> ";

/// The game on the far side of a terminal.
class TerminalSession {
 public:
  explicit TerminalSession(const TempDir& dir) {
    const std::string store = (dir.path() / "store.json").string();
    const std::string config = (dir.path() / "config").string();
    const std::string data = (dir.path() / "data").string();
    const std::string state = (dir.path() / "state").string();
    // forkpty returns in both processes: the child gets 0 and the terminal as its standard
    // streams, the parent gets the child's pid and its own end in terminal_. On failure it returns
    // -1, which started() reports.
    pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      // Set after the fork, so only the game sees these folders and the test process keeps its own
      // environment.
      setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      setenv("XDG_DATA_HOME", data.c_str(), 1);
      setenv("XDG_STATE_HOME", state.c_str(), 1);
      setenv("TERM", "xterm", 1);
      execl(IRONPOLIS_BINARY, IRONPOLIS_BINARY, "--headless", "--store", store.c_str(), nullptr);
      // Reached only if execl fails. _exit skips the exit handlers and buffered output copied from
      // the test process, and wait_exit would then report 127.
      _exit(127);
    }
  }
  ~TerminalSession() {
    // Once wait_exit has collected the child, its pid may belong to another process and must not
    // be signalled.
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) ::close(terminal_);
  }

  bool started() const { return pid_ > 0 && terminal_ >= 0; }

  void type(const std::string& keys) { ASSERT_EQ(::write(terminal_, keys.data(), keys.size()), ssize_t(keys.size())); }

  /// Everything the game printed until `text` shows (with all output before it), or what it printed
  /// before going quiet for long, which then lacks `text`. Earlier output is consumed.
  std::string until(const std::string& text) {
    // The 30 seconds cover the whole call and arriving output doesn't extend them. Polling for 100
    // ms at a time lets the loop notice the deadline even when nothing arrives.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::size_t found;
    while ((found = seen_.find(text)) == std::string::npos && std::chrono::steady_clock::now() < give_up) {
      pollfd p{terminal_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(terminal_, buffer, sizeof buffer);
      // The far side has closed or reading failed, so the text can no longer arrive; what was
      // collected is returned below.
      if (n <= 0) break;
      seen_.append(buffer, std::size_t(n));
    }
    if (found == std::string::npos) return std::exchange(seen_, {});
    const std::string upto = seen_.substr(0, found + text.size());
    // Output after the match stays in seen_, where the next call searches it before reading more.
    seen_.erase(0, found + text.size());
    return upto;
  }

  int wait_exit() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exited_ = true;
    // A game ended by a signal has no exit status and gives -1, which can't pass for a clean exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  int terminal_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  std::string seen_;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What a person would read: without carriage returns and the terminal's control sequences.
std::string plain(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Skips from the escape to the letter that ends the sequence, and the loop's own ++i then
    // steps over that letter. "\x1b[1mhi" becomes "hi".
    if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      i += 2;
      while (i < text.size() && !std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
    } else if (text[i] != '\r') {
      shown += text[i];
    }
  }
  return shown;
}

TEST(InteractiveConsole, PromptsAndKeepsGoingAfterATypoWithHistoryAndCompletion) {
  TempDir dir;
  TerminalSession game(dir);
  ASSERT_TRUE(game.started());
  const std::string greeting = game.until(kPrompt);
  ASSERT_TRUE(contains(greeting, "'help' lists them")) << greeting;
  ASSERT_TRUE(contains(greeting, "load: MainMenu")) << greeting;

  game.type("scen\t\n");  // tab completes the command's name
  // The terminal turns each newline of the output into "\r\n", hence the carriage return here.
  EXPECT_TRUE(contains(game.until(kPrompt), "scene MainMenu\r\n"));

  game.type("clik play\n");
  const std::string typo = game.until(kPrompt);
  EXPECT_TRUE(contains(typo, "error: unknown command clik")) << typo;

  // The mistyped line is in the history too, so it takes two steps to get past it.
  game.type("\x1b[A\x1b[A\n");  // two lines back in the history: "scene" again
  EXPECT_TRUE(contains(game.until(kPrompt), "scene MainMenu\r\n"));

  game.type("\x04");  // Ctrl-D ends the session
  EXPECT_EQ(game.wait_exit(), 0);
}

TEST(InteractiveConsole, HelpListsEveryCommandWithItsArgumentsOneALine) {
  TempDir dir;
  TerminalSession game(dir);
  ASSERT_TRUE(game.started());
  game.until(kPrompt);
  game.type("help\n");
  const std::string help = plain(game.until(kPrompt));
  // The leading newline ties the name to the start of a line, which is why the control sequences
  // and carriage returns are removed first.
  for (const std::string& command : app::command_names())
    EXPECT_TRUE(contains(help, "\n" + command + " ")) << command << " is missing from:\n" << help;
  EXPECT_TRUE(contains(help, "\nslide <name> <value> ")) << help;
  game.type("\x04");
  EXPECT_EQ(game.wait_exit(), 0);
}

TEST(InteractiveConsole, TheHistoryCarriesIntoTheNextSession) {
  TempDir dir;
  {
    // Both sessions use the same folder and so the same state directory. This block ends the first
    // one before the second starts.
    TerminalSession first(dir);
    ASSERT_TRUE(first.started());
    first.until(kPrompt);
    first.type("state\nscene\n");
    // Two commands were typed at once, so a prompt also appears between them. Waiting for the
    // scene's output first passes that one, and the next wait finds the prompt after the last
    // command.
    first.until("scene MainMenu");
    first.until(kPrompt);
    first.type("\x04");
    ASSERT_EQ(first.wait_exit(), 0);
  }
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "state/ironpolis/console_history"));
  TerminalSession second(dir);
  ASSERT_TRUE(second.started());
  second.until(kPrompt);
  second.type("\x1b[A\n");  // the last line of the first session
  EXPECT_TRUE(contains(second.until(kPrompt), "scene MainMenu\r\n"));
  second.type("\x04");
  EXPECT_EQ(second.wait_exit(), 0);
}

// Ctrl-C behaves as in a shell: it never ends the console.
TEST(InteractiveConsole, CtrlCDropsTheLineBeingTypedAndStopsARunningCommand) {
  TempDir dir;
  TerminalSession game(dir);
  ASSERT_TRUE(game.started());
  game.until(kPrompt);

  // Ctrl-C is sent apart from the keys before it: the terminal throws away keys not read yet.
  game.type("clik pla");  // half a line, then Ctrl-C: a new prompt, nothing run
  game.until("clik pla");
  game.type("\x03");
  const std::string dropped = game.until(kPrompt);
  EXPECT_FALSE(contains(dropped, "error")) << dropped;
  game.type("scene\n");
  EXPECT_TRUE(contains(game.until(kPrompt), "scene MainMenu\r\n"));

  game.type("run 86400\n");  // a day of game time; stopped long before
  usleep(300'000);
  game.type("\x03");
  const std::string stopped = game.until(kPrompt);
  EXPECT_TRUE(contains(stopped, "error: interrupted")) << stopped;
  game.type("\x1b[A\n");  // the dropped line is not in the history: Up finds the run
  usleep(300'000);
  game.type("\x03");
  EXPECT_TRUE(contains(game.until(kPrompt), "error: interrupted"));

  game.type("\x04");
  EXPECT_EQ(game.wait_exit(), 0);
}

// However the session ends (here the process is killed), the lines entered so far are kept.
TEST(InteractiveConsole, EachLineIsInTheHistoryFileAsSoonAsItIsEntered) {
  TempDir dir;
  const auto history = dir.path() / "state/ironpolis/console_history";
  {
    TerminalSession first(dir);
    ASSERT_TRUE(first.started());
    first.until(kPrompt);
    first.type("state\n");
    first.until(kPrompt);
    first.type("scene\n");
    first.until(kPrompt);
    EXPECT_EQ(testing_support::read_file(history), "state\nscene\n");
  }  // killed
  TerminalSession second(dir);
  ASSERT_TRUE(second.started());
  second.until(kPrompt);
  second.type("count Canvas\n");
  second.until(kPrompt);
  EXPECT_EQ(testing_support::read_file(history), "state\nscene\ncount Canvas\n");
  second.type("\x04");
  EXPECT_EQ(second.wait_exit(), 0);
  EXPECT_EQ(testing_support::read_file(history), "state\nscene\ncount Canvas\n") << "no line twice";
}

}  // namespace
