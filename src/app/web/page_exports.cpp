// What the page's JavaScript calls (web/index.html): the console lines of `ironpolis.run` and the
// pause when the page is hidden. Both run between animation frames, never inside one.
#include <emscripten.h>

#include <iostream>
#include <string>

#include "app/page_console.h"
#include "app/window_runner.h"

extern "C" {

/// Runs console lines; returns "" or the failure "error: <line>: <message>" (valid until the next
/// call). The lines' output goes to the page through standard output.
EMSCRIPTEN_KEEPALIVE const char* ironpolis_run(const char* text) {
  static std::string failure;
  app::ScriptConsole* console = app::playing_console();
  failure = console ? app::run_page_lines(*console, std::cout, text) : "error: 0: the game is not playing";
  std::cout.flush();
  return failure.c_str();
}

EMSCRIPTEN_KEEPALIVE void ironpolis_pause() {
  if (app::ScriptConsole* console = app::playing_console()) app::pause_for_hidden_page(*console);
}

}  // extern "C"
