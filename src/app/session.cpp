/*
 * Picks the script source, builds the runtime and its console, loads the first scene and hands all
 * three to the caller's body, whose result becomes the exit code. The runtime and console live
 * only inside the try block, so anything attached to them must not use them after run_session
 * returns.
 */
#include "app/session.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/console_device.h"
#include "app/script_console.h"
#include "platform/log_text.h"
#include "platform/scene_loader.h"
#include "platform/settings_store.h"

namespace app {

int report_failure(std::ostream& err, long line, const std::string& message) {
  err << "error: " << line << ": " << iron::escape_line(message) << '\n';
  return 1;
}

int run_session(const HeadlessOptions& options, const SessionKind& kind, std::ostream& out, std::ostream& err,
                const SessionBody& body) {
  const auto store_path = options.store.value_or(iron::default_store_path());
  iron::RuntimeConfig config = runtime_config(options, err);
  std::ifstream file;
  std::istringstream autopilot(kAutopilotScript);
  std::istream* script = &std::cin;
  if (options.autopilot) {
    // The autopilot's built-in script wins over a named one; a script of "-" leaves standard input
    // in place.
    script = &autopilot;
  } else if (kind.reads_script && options.script != "-") {
    file.open(options.script);
    if (!file) return report_failure(err, 0, "cannot read script " + options.script);
    script = &file;
  }
  try {
    // A player needs time to see an advertisement and its close mark; headless runs end ads at once.
    if (kind.windowed) config.settings.insert(config.settings.begin(), {"ads.show_seconds", "5"});
    iron::Runtime runtime(std::move(config), iron::FileSettingsStore::open(store_path, err),
                          std::make_unique<ConsoleDevice>(out, /*open_urls=*/kind.windowed));
    ScriptConsole console(runtime, out, options.fps);
    // Attaching comes before loading, so the attached parts are there when the first scene's load
    // is announced.
    if (kind.attach) kind.attach(runtime, console);
    runtime.load_scene_now(options.scene.value_or(runtime.build_order().front()));
    out.flush();
    return body(runtime, console, *script);
  } catch (const iron::SceneError& e) {
    return report_failure(err, 0, e.what());
  }
}

}  // namespace app
