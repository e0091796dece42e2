// ironpolis: the game, in a window, or headless on the script console (--headless, or no display).
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/controls_help.h"
#include "app/headless_runner.h"
#include "app/recording.h"
#include "app/script_console.h"
#include "app/window_runner.h"
#include "app/window_settings.h"
#include "platform/asset_folder.h"
#include "platform/game_file.h"
#include "platform/log_text.h"
#include "platform/render/graphics_quality.h"
#include "platform/scene_loader.h"
#include "platform/settings_store.h"

namespace {

// Usage errors exit with 2, as command-line tools do; a failed run exits with 1.
constexpr int kUsageError = 2;

// Prints the message to standard error and returns 2, so main can write `return usage_error(...)`
// in one step. The caller passes raw text; cutting and escaping happen here and nowhere earlier.
int usage_error(const std::string& message) {
  // Arguments are outside text: one line whatever they hold, and not megabytes of it.
  std::cerr << "ironpolis: " << iron::shown_excerpt(message) << " (see ironpolis --help)\n";
  return kUsageError;
}

// A word of one dash and several letters ("-headless") is a mistyped long option; read as a
// bundle of short ones it would start with -h and show the help instead.
std::optional<std::string> single_dash_word(int argc, char** argv) {
  // Starts at 1 because argv[0] is the program's own name.
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    // After a bare "--" the words are plain arguments, whatever they start with.
    if (word == "--") break;
    // "-headless" is caught; "-h" is too short, "--fps" has a dash as its second character and
    // "-5" a digit, so those three pass. The cast matters because isalpha is undefined for
    // negative char values.
    if (word.size() > 2 && word[0] == '-' && std::isalpha(static_cast<unsigned char>(word[1]))) return std::string(word);
  }
  return std::nullopt;
}

/// A number from `min` to `max`, told apart from a text that is no number at all.
CLI::Validator number_from(double min, double max, bool whole) {
  // Built once here, outside the check, as the same words serve each refusal.
  const std::string range = (whole ? "a whole number from " : "a number from ") + app::format_number(min) + " to " +
                            app::format_number(max);
  // The lambda copies what it uses, since CLI11 keeps the validator long after this function has
  // returned. An empty result means the value is accepted. The empty last argument is the
  // description, which would otherwise show up in the help.
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        double value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The number must fill the whole text: "60" passes and "60fps" does not, as `end` stops at
        // the "f". from_chars also reads "inf" and "nan", which isfinite turns away.
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
          return "not a number: " + text;
        // Both bounds are allowed. With `whole`, 2.5 is refused because its floor is 2, while
        // "1e3" passes as 1000.
        if (value < min || value > max || (whole && value != std::floor(value)))
          return "must be " + range + ", not " + text;
        return {};
      },
      "");
}

/// A value `parse` accepts; its complaint otherwise.
CLI::Validator parsed_by(bool (*parse)(const std::string& text, std::string& why)) {
  // Takes a plain function pointer, so the lambdas given to it must capture nothing. A `parse`
  // that refuses has to fill `why`: CLI11 reads an empty string as acceptance.
  return CLI::Validator(
      [parse](std::string& text) -> std::string {
        std::string why;
        return parse(text, why) ? std::string() : why;
      },
      "");
}

// A script is a file, or a stream (a pipe, /dev/null); a folder would run nothing and exit 0.
const CLI::Validator kReadableScript(
    [](std::string& file) -> std::string {
      // Tested before the file system is asked, so "-" means standard input even where a file has
      // that name; such a file is reached as "./-".
      if (file == "-") return {};
      if (const std::string kind = iron::non_file_kind(file); kind == "a folder" || kind == "a socket")
        return file + " is " + kind + ", not a script";
      // Catches a missing file as well as one without read permission, so both end as usage errors
      // before the game starts.
      if (::access(file.c_str(), R_OK) != 0) return "cannot read " + file;
      return {};
    },
    "");

// {"A", "B"} becomes "A, B"; an empty list gives an empty text.
std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& w : words) text += (text.empty() ? "" : ", ") + w;
  return text;
}

// Commands and controls come from the same lists the program uses elsewhere, and the paths are
// worked out for the current user, so the text depends on the environment it runs in.
std::string help_footer() {
  std::ostringstream text;
  text << "\nControls:\n";
  app::list_controls(text, "  ");
  text << "\nWith no --script, --headless reads console commands typed at the terminal (a prompt with line\n"
          "editing; 'help' lists them). A script has one command a line; '#' starts a comment.\n\n"
          "Console commands:\n";
  app::list_commands(text, "  ");
  const struct {
    std::filesystem::path file;
    const char* holds;
  } files[] = {
      {iron::default_store_path(), "the progress store ($XDG_DATA_HOME/ironpolis/store.json)"},
      {iron::default_config_folder() / "settings.json", "key bindings and settings ($XDG_CONFIG_HOME/ironpolis/)"},
      {iron::default_config_folder() / "ads.json", "ad settings"},
      {iron::default_state_folder() / "console_history", "the console's history ($XDG_STATE_HOME/ironpolis/)"},
  };
  text << "\nFiles:\n";
  for (const auto& f : files) text << "  " << f.file.string() << "\n      " << f.holds << '\n';
  text << "\nExit status: 0 when the game or script ends, 1 when a script command fails, 2 for usage errors.\n"
          "See ironpolis(6).";
  return text.str();
}

}  // namespace

// Works in stages: declare the options, parse them, fold the results into HeadlessOptions, check
// the assets and the scene, then run. A window is tried first unless --headless is given; the same
// options serve the headless run when no window comes up. Nothing of the game starts before the
// checks have passed.
int main(int argc, char** argv) {
  CLI::App cli{"Ironpolis: giant robots, twenty missions, one city.", "ironpolis"};
  cli.set_version_flag("--version", "ironpolis " IRONPOLIS_VERSION, "Print the version and exit");
  cli.footer(help_footer());
  // Leftover words then don't make parse() throw; they are picked up through remaining() below,
  // where the message can tell an option from an argument.
  cli.allow_extras();
  app::HeadlessOptions options;
  bool headless = false;
  // Plain strings such as this one are copied into their optional fields after parsing, and only
  // when not empty, so `--store ""` counts as not given.
  std::string store;
  cli.add_flag("--headless", headless, "Run without a window or sound device");
  bool verbose = false;
  cli.add_flag("--verbose", verbose,
               "Playing in the window, print the game's log, scene loads, ads and store pages as the console does");
  cli.add_option("--store", store, "Settings store file (default: the user's data directory)")->type_name("FILE");
  cli.add_option("--scene", options.scene, "Scene to start in (default: the first of the build order)")
      ->type_name("NAME");
  // The pointer is kept because the default is already "-": only count() tells `--script -` from
  // no --script at all.
  auto* script = cli.add_option("--script", options.script, "Console commands to run, a file or - for standard input")
                     ->check(kReadableScript)
                     ->type_name("FILE|-");
  // Kept for the same reason: a given 60 and the default 60 look alike in options.fps, but only
  // the first asks the window for a fixed frame time.
  auto* fps = cli.add_option("--fps", options.fps, "Frames per second of game time (in the window: a fixed frame time)")
                  ->check(number_from(1, 1000, false))
                  ->type_name("N");
  // The upper bound is the largest value the 32-bit seed field holds, and a double represents it
  // exactly.
  cli.add_option("--seed", options.seed, "Seed of the game's randomness")->check(number_from(0, UINT32_MAX, true))
      ->type_name("N");
  cli.add_flag("--autopilot", options.autopilot,
               "Play the stored mission (\"CurrentLevel\") from its briefing with the autopilot, print the result "
               "and exit");
  std::string ads_config;
  // Blanking the description leaves the check in force but keeps CLI11's own wording out of the
  // help, where type_name already says FILE.
  cli.add_option("--ads-config", ads_config, "Ad settings file (default: ads.json in the user's config folder)")
      ->check(CLI::Validator(CLI::ExistingFile).description(""))
      ->type_name("FILE");
  std::string record, replay;
  cli.add_option("--record", record, "Write everything the session takes in to FILE, to replay it")->type_name("FILE");
  auto* replaying = cli.add_option("--replay", replay, "Play a recording again (its scene, seed, frame rate, settings and store)")
                        ->check(CLI::Validator(CLI::ExistingFile).description(""))
                        ->type_name("FILE");
  std::string assets;
  cli.add_option("--assets", assets, "Folder holding the scenes (default: the installed game's)")
      ->check(CLI::Validator(CLI::ExistingDirectory).description(""))
      ->type_name("DIR");
  // Hosts and identifiers of the promotion feed and the store pages; they override the settings files.
  struct SettingOption {
    const char* flag;
    const char* key;
    const char* help;
    const char* type;
    std::string value;
  };
  std::vector<SettingOption> setting_options = {
      {"--feed-host", "feed_host", "The promotion feed service (plain HTTP)", "HOST[:PORT]", {}},
      {"--promo-doc-host", "promo_doc_host", "The fixed promotion document (HTTPS)", "HOST[:PORT]", {}},
      {"--package-name", "package_name", "The game's own store package name, left out of the feed", "NAME", {}},
      {"--ca-file", "ca_file", "A CA certificate file trusted besides the system's", "FILE", {}},
      {"--store-url", "store_url", "The game's store page", "URL", {}},
      {"--publisher-url", "publisher_url", "The publisher's store page", "URL", {}},
  };
  // CLI11 keeps a reference to each `value`, so the loop variable must be a reference and the
  // vector must not grow or be moved until parsing is over.
  for (auto& o : setting_options) cli.add_option(o.flag, o.value, o.help)->type_name(o.type);
  // The window and the graphics a player sets; they override the settings files for this run.
  std::string window_size, quality;
  bool fullscreen = false;
  cli.add_option("--window-size", window_size, "Size of the window (default: the last one, or 1280x720)")
      ->check(parsed_by([](const std::string& t, std::string& why) { return app::parse_window_size(t, why).has_value(); }))
      ->type_name("WxH");
  cli.add_flag("--fullscreen", fullscreen, "Cover the whole display");
  cli.add_option("--quality", quality, "Graphics preset: low, medium, high or auto (default: the last one, or high)")
      ->check(parsed_by([](const std::string& t, std::string& why) { return iron::parse_preset(t, why).has_value(); }))
      ->type_name("PRESET");
  // Has to come before parse(), which would act on the bundled letters first.
  if (const auto word = single_dash_word(argc, argv)) return usage_error("unknown option " + *word);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    return usage_error(e.what());
  }
  // "--nosuch" is called an unknown option, "file" an unexpected argument. A lone "-" counts as an
  // argument, hence the size test. Only the first leftover is reported.
  if (const auto extras = cli.remaining(); !extras.empty()) {
    const std::string& first = extras.front();
    return usage_error((first.size() > 1 && first[0] == '-' ? "unknown option " : "unexpected argument ") + first);
  }
  // Only values that were given are passed on; an empty one would otherwise override what the
  // settings files hold.
  for (auto& o : setting_options)
    if (!o.value.empty()) options.settings.emplace_back(o.key, o.value);
  if (replaying->count() > 0) {
    // A replay plays what was recorded: options that would change it have no place beside it.
    for (const char* option : {"--scene", "--script", "--fps", "--seed", "--autopilot", "--ads-config", "--record",
                               "--feed-host", "--promo-doc-host", "--package-name", "--ca-file", "--store-url",
                               "--publisher-url"})
      if (cli.count(option) > 0) return usage_error(std::string("--replay takes no ") + option + ": the recording holds the run");
    try {
      auto recording = std::make_shared<app::Recording>(app::read_recording_file(replay));
      // Scene, seed and frame rate are copied while `recording` still points to the data; the move
      // below empties it, so it must come last.
      options.scene = recording->start.scene;
      options.seed = recording->start.seed;
      options.fps = recording->start.fps;
      options.replay = std::move(recording);
    } catch (const app::RecordingError& e) {
      // An unreadable recording is a failed run, not a wrong command line, and so exits with 1.
      std::cerr << "ironpolis: cannot replay " << iron::shown_excerpt(e.what()) << '\n';
      return 1;
    }
  }
  if (!record.empty()) options.record = record;
  if (!window_size.empty()) options.settings.emplace_back("window.size", window_size);
  // The flag can only switch fullscreen on; without it the settings files decide.
  if (fullscreen) options.settings.emplace_back("window.fullscreen", "on");
  if (!quality.empty()) options.settings.emplace_back("graphics.preset", quality);
  if (!store.empty()) options.store = store;
  // The autopilot plays a mission: it starts at the play scene's briefing unless told otherwise.
  if (options.autopilot && !options.scene) options.scene = "MainScene";
  if (!ads_config.empty()) options.ads_config = ads_config;

  // options.assets already holds the folder found by the search when the struct was made; it is
  // empty when the search found none. --assets replaces it either way.
  if (!assets.empty()) {
    options.assets = assets;
  } else if (options.assets.empty()) {
    std::string looked;
    for (const auto& folder : iron::asset_folder_candidates()) looked += (looked.empty() ? "" : " and ") + folder.string();
    std::cerr << "ironpolis: cannot find the game's assets (looked in " << iron::escape_line(looked)
              << "); name their folder with --assets\n";
    return 1;
  }
  std::vector<std::string> scenes;
  try {
    // Reading the build order serves two ends: it shows that the folder holds the game's scenes,
    // and it gives the names a starting scene is checked against.
    scenes = iron::read_build_order(options.assets);
  } catch (const iron::SceneError& e) {
    // A folder the user named is a usage error (2); a broken one found by the search is a failed
    // run (1).
    if (!assets.empty()) return usage_error(std::string("--assets: ") + e.what());
    std::cerr << "ironpolis: " << iron::escape_line(e.what()) << '\n';
    return 1;
  }
  // Without a scene there is nothing to check, as the run takes the first of the build order. The
  // message names the source of the scene, since with --replay the user never typed it.
  if (options.scene && std::find(scenes.begin(), scenes.end(), *options.scene) == scenes.end())
    return usage_error((options.replay ? "--replay: the recording starts in " + *options.scene + ", not a scene here"
                                       : "--scene: unknown scene " + *options.scene) +
                       "; the scenes are " + joined(scenes));

  // A person at a terminal gets a prompt; a script, named or piped, runs as tools expect.
  options.interactive = script->count() == 0 && isatty(STDIN_FILENO) && !options.autopilot && !options.replay;
  if (!headless) {
    app::WindowRunOptions window{options, fps->count() > 0 || options.autopilot,
                                 script->count() == 0 && !options.autopilot && !options.replay, verbose};
    // An empty result means that no window run took place, and control goes on to the headless
    // console. A code, even 0, ends the program.
    if (auto code = app::run_in_window(window, std::cout, std::cerr)) return *code;
    std::cerr << "ironpolis: starting the headless console instead.\n";
  }
  // Goes to standard error, leaving standard output to the console's own lines.
  if (options.interactive) std::cerr << "Type a console command a line ('help' lists them); Ctrl-D ends.\n";
  return app::run_headless(options, std::cout, std::cerr);
}
