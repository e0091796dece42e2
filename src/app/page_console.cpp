/*
 * Lets a page run console lines and get their results as text, with pictures inlined as data URLs.
 * Lines go through the same run_script as native scripts; a callback after each successful line
 * looks for a screenshot, reads the file back and prints it encoded. Errors are caught in a stream
 * of their own and returned.
 */
#include "app/page_console.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/headless_runner.h"
#include "app/script_console.h"
#include "platform/log_text.h"
#include "platform/runtime.h"
#include "platform/ui/ui_input.h"

namespace app {

namespace {

/// The file a `screenshot <file>` line wrote, or "" for any other line.
std::string screenshot_file(const std::string& line) {
  // Cuts off a trailing comment; without a '#', find gives npos and the whole line stays.
  std::istringstream words(line.substr(0, line.find('#')));
  std::string command, file, more;
  words >> command >> file;
  // A further word after the file gives "".
  return command == "screenshot" && !file.empty() && !(words >> more) ? file : "";
}

}  // namespace

std::string png_data_url(std::string_view png) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string url = "data:image/png;base64,";
  url.reserve(url.size() + (png.size() + 2) / 3 * 4);
  // Three bytes become four digits; '=' fills a short last group. The single byte "M" (0x4D) gives
  // 19, 16 and two fillers: "TQ==". The uint8 casts keep bytes above 0x7F from sign-extending over
  // their neighbours.
  for (std::size_t i = 0; i < png.size(); i += 3) {
    const std::size_t left = png.size() - i;
    std::uint32_t group = std::uint32_t(std::uint8_t(png[i])) << 16;
    if (left > 1) group |= std::uint32_t(std::uint8_t(png[i + 1])) << 8;
    if (left > 2) group |= std::uint8_t(png[i + 2]);
    url += kDigits[(group >> 18) & 63];
    url += kDigits[(group >> 12) & 63];
    url += left > 1 ? kDigits[(group >> 6) & 63] : '=';
    url += left > 2 ? kDigits[group & 63] : '=';
  }
  return url;
}

std::string run_page_lines(ScriptConsole& console, std::ostream& out, const std::string& text) {
  std::istringstream lines(text);
  std::ostringstream failure;
  run_script(console, lines, out, failure, [&](const std::string& line) {
    const std::string file = screenshot_file(line);
    if (file.empty()) return;
    std::ifstream in(file, std::ios::binary);
    // Thrown inside run_script, so it is reported with its line like a failing command.
    if (!in) throw CommandError("cannot read " + file);
    const std::string png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    out << "screenshot " << iron::escape_line(file) << ' ' << png_data_url(png) << '\n';
  });
  std::string message = failure.str();
  // The caller gets the message without its line end.
  if (!message.empty() && message.back() == '\n') message.pop_back();
  return message;
}

void pause_for_hidden_page(ScriptConsole& console) {
  ConsoleWindow* window = console.window();
  if (!window) return;
  iron::Runtime& runtime = console.runtime();
  window->ui_input().apply(runtime.scene(), window->key_bindings(), window->ui_screen(),
                           {iron::InputEvent::Kind::kFocusLost, ""});
}

}  // namespace app
