/*
 * Assembles the runtime's configuration, then drives a console session from either an interactive
 * prompt or a script. Both loops feed one line at a time to the console until it finishes or input
 * ends. They differ on errors: the prompt prints a failed command's message and continues, while a
 * script stops at its first failure and reports the line number.
 */
#include "app/headless_runner.h"

#include "app/script_console.h"
#include "app/session.h"
#include "platform/game_file.h"
#include "platform/log_text.h"
#include "platform/scene_loader.h"
#include "platform/settings_store.h"
#include "platform/terminal/line_editor.h"

namespace app {

iron::RuntimeConfig runtime_config(const HeadlessOptions& options, std::ostream& err) {
  iron::RuntimeConfig config;
  config.assets = options.assets;
  config.seed = options.seed;
  // Older versions kept the user's files beside the default store.
  const auto config_folder = iron::default_config_folder();
  const auto old_folder = iron::default_store_path().parent_path();
  // Sources are appended from lowest to highest precedence: the game's assets, the user's
  // settings, the ads file, then the options. A key set in both the assets and the options
  // therefore has its options value last.
  read_settings_file(options.assets / "settings.json", config.settings, err);
  read_settings_file(user_settings_file(config_folder, old_folder, "settings.json", err), config.settings, err);
  // An explicit ads file replaces the user's one entirely, and the old ads.json is then not moved
  // either.
  read_settings_file(options.ads_config ? *options.ads_config
                                        : user_settings_file(config_folder, old_folder, "ads.json", err),
                     config.settings, err);
  config.settings.insert(config.settings.end(), options.settings.begin(), options.settings.end());
  return config;
}

int run_headless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
  return run_session(options, SessionKind{}, out, err, [&](iron::Runtime&, ScriptConsole& console, std::istream& script) {
    return options.interactive ? run_prompt(console, out, err) : run_script(console, script, out, err);
  });
}

int run_prompt(ScriptConsole& console, std::ostream& out, std::ostream& err) {
  iron::LineEditor editor("ironpolis> ", command_names(), iron::default_state_folder() / "console_history");
  // Ctrl-C while a command runs stops it at the next frame, and the prompt comes back.
  console.set_interrupt([&editor] { return editor.interrupted(); });
  while (!console.finished()) {
    const auto line = editor.read();
    if (!line) break;
    try {
      console.execute(*line);
    } catch (const CommandError& e) {
      err << "error: " << iron::escape_line(e.what()) << '\n';
    } catch (const iron::SceneError& e) {
      err << "error: " << iron::escape_line(e.what()) << '\n';
    }
    out.flush();
  }
  // The callback refers to the local editor, so it must be dropped before the editor is destroyed.
  console.set_interrupt(nullptr);
  return 0;
}

namespace {

enum class ScriptLine { kLine, kEnd, kTooLong };

// The next line of `script` without its newline, at most kMaxScriptLineBytes of it.
ScriptLine next_line(std::istream& script, std::string& line) {
  line.clear();
  std::streambuf& in = *script.rdbuf();
  // The character stays an int so that end of file remains distinct from a 0xFF byte.
  for (int c = in.sbumpc(); c != '\n'; c = in.sbumpc()) {
    // A last line without a newline still counts as a line; the following call reports the end.
    if (c == std::char_traits<char>::eof()) return line.empty() ? ScriptLine::kEnd : ScriptLine::kLine;
    // Tested before appending, so a line of exactly the limit passes if a newline or the end
    // follows. The rest of a longer line stays unread, which is fine as the caller stops there.
    if (line.size() == iron::kMaxScriptLineBytes) return ScriptLine::kTooLong;
    line += static_cast<char>(c);
  }
  return ScriptLine::kLine;
}

}  // namespace

int run_script(ScriptConsole& console, std::istream& script, std::ostream& out, std::ostream& err,
               const std::function<void(const std::string& line)>& after_line) {
  long number = 0;
  std::size_t bytes = 0;
  for (std::string line; !console.finished();) {
    const ScriptLine read = next_line(script, line);
    if (read == ScriptLine::kEnd) break;
    ++number;
    if (read == ScriptLine::kTooLong)
      return report_failure(err, number, "the line is longer than " + std::to_string(iron::kMaxScriptLineBytes >> 10) + " KB");
    // Piped scripts are read as they come, so their cap is counted as they come too.
    if ((bytes += line.size() + 1) > iron::kMaxScriptBytes)
      return report_failure(err, number, "the script is longer than " + std::to_string(iron::kMaxScriptBytes >> 20) + " MB");
    try {
      console.execute(line);
      // Reached only when the command did not throw.
      if (after_line) after_line(line);
    } catch (const CommandError& e) {
      return report_failure(err, number, e.what());
    } catch (const iron::SceneError& e) {
      return report_failure(err, number, e.what());
    }
    out.flush();
  }
  return 0;
}

}  // namespace app
