#include "app/headless_runner.h"

#include "app/script_console.h"
#include "app/session.h"
#include "platform/scene_loader.h"

namespace app {

iron::RuntimeConfig runtime_config(const HeadlessOptions& options, const std::filesystem::path& store_path,
                                   std::ostream& err) {
  iron::RuntimeConfig config;
  config.assets = options.assets;
  config.seed = options.seed;
  read_settings_file(options.assets / "settings.json", config.settings, err);
  read_settings_file(store_path.parent_path() / "settings.json", config.settings, err);
  read_settings_file(options.ads_config.value_or(store_path.parent_path() / "ads.json"), config.settings, err);
  config.settings.insert(config.settings.end(), options.settings.begin(), options.settings.end());
  return config;
}

int run_headless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
  return run_session(options, SessionKind{}, out, err, [&](iron::Runtime&, ScriptConsole& console, std::istream& script) {
    return run_script(console, script, out, err);
  });
}

int run_script(ScriptConsole& console, std::istream& script, std::ostream& out, std::ostream& err) {
  long number = 0;
  for (std::string line; !console.finished() && std::getline(script, line);) {
    ++number;
    try {
      console.execute(line);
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
