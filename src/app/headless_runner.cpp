#include "app/headless_runner.h"

#include "app/script_console.h"
#include "app/session.h"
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
  read_settings_file(options.assets / "settings.json", config.settings, err);
  read_settings_file(user_settings_file(config_folder, old_folder, "settings.json", err), config.settings, err);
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
  console.set_interrupt(nullptr);
  return 0;
}

int run_script(ScriptConsole& console, std::istream& script, std::ostream& out, std::ostream& err,
               const std::function<void(const std::string& line)>& after_line) {
  long number = 0;
  for (std::string line; !console.finished() && std::getline(script, line);) {
    ++number;
    try {
      console.execute(line);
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
