// ironpolis: the game. Until the window arrives, every run is the headless console.
#include <unistd.h>

#include <iostream>

#include <CLI/CLI.hpp>

#include "app/headless_runner.h"

int main(int argc, char** argv) {
  CLI::App cli{"Ironpolis: giant robots, twenty missions, one city."};
  app::HeadlessOptions options;
  bool headless = false;
  std::string store;
  cli.add_flag("--headless", headless, "Run without a window or sound device");
  cli.add_option("--store", store, "Settings store file (default: the user's data directory)");
  cli.add_option("--scene", options.scene, "Scene to start in (default: the first of the build order)");
  cli.add_option("--script", options.script, "Console commands to run, a file or - for standard input");
  cli.add_option("--fps", options.fps, "Frames per second of game time")->check(CLI::Range(1.0, 1000.0));
  cli.add_option("--seed", options.seed, "Seed of the game's randomness");
  cli.add_option("--assets", options.assets, "Folder holding the scenes")->check(CLI::ExistingDirectory);
  CLI11_PARSE(cli, argc, argv);
  if (!store.empty()) options.store = store;

  const bool interactive = options.script == "-" && isatty(STDIN_FILENO);
  if (!headless || interactive) {
    std::cerr << (headless ? "" : "ironpolis: no window in this build yet; starting the headless console.\n")
              << "Type one command a line, e.g. 'show Timer', 'click Continue', 'run 2', 'state', 'store';\n"
                 "Ctrl-D ends. See README.md for every command.\n";
  }
  return app::run_headless(options, std::cout, std::cerr);
}
