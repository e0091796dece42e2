// ironpolis: the game, in a window, or headless on the script console (--headless, or no display).
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/headless_runner.h"
#include "app/window_runner.h"

int main(int argc, char** argv) {
  CLI::App cli{"Ironpolis: giant robots, twenty missions, one city."};
  app::HeadlessOptions options;
  bool headless = false;
  std::string store;
  cli.add_flag("--headless", headless, "Run without a window or sound device");
  cli.add_option("--store", store, "Settings store file (default: the user's data directory)");
  cli.add_option("--scene", options.scene, "Scene to start in (default: the first of the build order)");
  auto* script = cli.add_option("--script", options.script, "Console commands to run, a file or - for standard input");
  auto* fps = cli.add_option("--fps", options.fps, "Frames per second of game time (in the window: a fixed frame time)")
                  ->check(CLI::Range(1.0, 1000.0));
  cli.add_option("--seed", options.seed, "Seed of the game's randomness");
  std::string ads_config;
  cli.add_option("--ads-config", ads_config, "Ad settings file (default: ads.json beside the store)")
      ->check(CLI::ExistingFile);
  cli.add_option("--assets", options.assets, "Folder holding the scenes")->check(CLI::ExistingDirectory);
  // Hosts and identifiers of the promotion feed and the store pages; they override the settings files.
  struct SettingOption {
    const char* flag;
    const char* key;
    const char* help;
    std::string value;
  };
  std::vector<SettingOption> setting_options = {
      {"--feed-host", "feed_host", "HOST[:PORT] of the promotion feed service (plain HTTP)", {}},
      {"--promo-doc-host", "promo_doc_host", "HOST[:PORT] of the fixed promotion document (HTTPS)", {}},
      {"--package-name", "package_name", "The game's own store package name, left out of the feed", {}},
      {"--ca-file", "ca_file", "A CA certificate file trusted besides the system's", {}},
      {"--store-url", "store_url", "The game's store page", {}},
      {"--publisher-url", "publisher_url", "The publisher's store page", {}},
  };
  for (auto& o : setting_options) cli.add_option(o.flag, o.value, o.help);
  CLI11_PARSE(cli, argc, argv);
  for (auto& o : setting_options)
    if (!o.value.empty()) options.settings.emplace_back(o.key, o.value);
  if (!store.empty()) options.store = store;
  if (!ads_config.empty()) options.ads_config = ads_config;

  const bool interactive = options.script == "-" && isatty(STDIN_FILENO);
  if (!headless) {
    // A launcher gives the window no terminal: stdin is a script only when asked for.
    app::WindowRunOptions window{options, fps->count() > 0, script->count() == 0};
    if (auto code = app::run_in_window(window, std::cout, std::cerr)) return *code;
    std::cerr << "ironpolis: starting the headless console instead.\n";
  }
  if (interactive) {
    std::cerr << "Type one command a line, e.g. 'show Timer', 'click Continue', 'run 2', 'state', 'store';\n"
                 "Ctrl-D ends. See README.md for every command.\n";
  }
  return app::run_headless(options, std::cout, std::cerr);
}
