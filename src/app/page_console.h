// The console as the browser page drives it: `ironpolis.run(text)` in the page's JavaScript runs
// console lines here, with the same commands and output lines as the native console, and the page
// pauses the game when the player cannot see it.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace app {

class ScriptConsole;

/// Runs `text`, one command a line as a script file holds them, on `console`; its lines go to `out`
/// as the console prints them. A `screenshot <file>` line also prints
/// `screenshot <file> data:image/png;base64,…`, the picture itself, since a page's files are out of
/// the player's reach. Returns "" or, after the first failing line, "error: <line>: <message>".
std::string run_page_lines(ScriptConsole& console, std::ostream& out, const std::string& text);

/// Pauses the game as a lost window focus does (the pause screen shows); nothing without a window.
void pause_for_hidden_page(ScriptConsole& console);

/// `data:image/png;base64,` and the file's bytes in base64.
std::string png_data_url(std::string_view png);

}  // namespace app
