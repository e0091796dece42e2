#include "app/session.h"

#include <csignal>
#include <fstream>
#include <optional>
#include <iostream>
#include <sstream>

#include "app/console_device.h"
#include "app/script_console.h"
#include "platform/log_text.h"
#include "platform/scene_loader.h"
#include "platform/settings_store.h"
#include "platform/stop_signals.h"

namespace app {

int report_failure(std::ostream& err, long line, const std::string& message) {
  err << "error: " << line << ": " << iron::escape_line(message) << '\n';
  return 1;
}

int run_session(const HeadlessOptions& options, const SessionKind& kind, std::ostream& out, std::ostream& err,
                const SessionBody& body) {
  const auto store_path = options.store.value_or(iron::default_store_path());
  // Two games on one store would each save over the other's progress.
  std::string in_use;
  const std::optional<iron::StoreLock> lock = iron::StoreLock::take(store_path, in_use);
  if (!lock) {
    err << "ironpolis: " << in_use << '\n';
    if (kind.alert) kind.alert(in_use);
    return 1;
  }
  // At the interactive prompt Ctrl-C belongs to the line being typed.
  std::optional<iron::StopSignals> stop_signals;
  if (kind.windowed || !options.interactive) stop_signals.emplace();
  iron::RuntimeConfig config = runtime_config(options, err);
  std::ifstream file;
  std::istringstream autopilot(kAutopilotScript);
  std::istream* script = &std::cin;
  if (options.autopilot) {
    script = &autopilot;
  } else if (kind.reads_script && options.script != "-") {
    file.open(options.script);
    if (!file) return report_failure(err, 0, "cannot read script " + options.script);
    script = &file;
  }
  int code = 0;
  try {
    // A player needs time to see an advertisement and its close mark; headless runs end ads at once.
    if (kind.windowed) config.settings.insert(config.settings.begin(), {"ads.show_seconds", "5"});
    iron::Runtime runtime(std::move(config), iron::FileSettingsStore::open(store_path, err),
                          std::make_unique<ConsoleDevice>(out, /*open_urls=*/kind.windowed));
    ScriptConsole console(runtime, out, options.fps);
    if (kind.attach) kind.attach(runtime, console);
    runtime.load_scene_now(options.scene.value_or(runtime.build_order().front()));
    out.flush();
    code = body(runtime, console, *script);
  } catch (const iron::SceneError& e) {
    return report_failure(err, 0, e.what());
  }
  // The runtime has ended by now, so the store is saved; the exit status tells the signal, as
  // a shell expects of a stopped program.
  if (const int signal = iron::stop_signal()) {
    err << "ironpolis: stopped by " << (signal == SIGINT ? "SIGINT" : "SIGTERM") << '\n';
    return 128 + signal;
  }
  return code;
}

}  // namespace app
