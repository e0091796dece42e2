// Runs the game binary headless on a script and captures what it prints.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct GameRun {
  int exit_code = -1;
  std::string out;
  std::string err;
  /// Output lines that start with `prefix`.
  std::vector<std::string> lines(const std::string& prefix = "") const {
    std::vector<std::string> found;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }
};

/// A scratch folder removed with the object.
class TempDir {
 public:
  TempDir()
      : path_(std::filesystem::temp_directory_path() /
              ("ironpolis-run-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Runs `ironpolis <args>` with `environment` added to the child's environment. The user's
/// folders (XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_STATE_HOME) are in `dir` unless `environment` names
/// others, so no run reads or writes the developer's own.
inline GameRun run_args(const TempDir& dir, const std::vector<std::string>& args,
                        const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  const auto out_file = dir.path() / "out.txt";
  const auto err_file = dir.path() / "err.txt";
  std::vector<std::string> argv_strings = {IRONPOLIS_BINARY};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto config_home = (dir.path() / "config").string();
  const auto data_home = (dir.path() / "data").string();
  const auto state_home = (dir.path() / "state").string();

  const pid_t pid = fork();
  if (pid == 0) {
    if (!freopen(out_file.c_str(), "w", stdout) || !freopen(err_file.c_str(), "w", stderr)) _exit(126);
    if (!freopen("/dev/null", "r", stdin)) _exit(126);
    setenv("XDG_CONFIG_HOME", config_home.c_str(), 1);
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    setenv("XDG_STATE_HOME", state_home.c_str(), 1);
    for (auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  GameRun run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_file(out_file);
  run.err = read_file(err_file);
  return run;
}

/// Runs `ironpolis <args>` with `script` as its script file (see run_args).
inline GameRun run_binary(const TempDir& dir, const std::string& script, std::vector<std::string> args,
                          const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  const auto script_file = dir.path() / "script.txt";
  std::ofstream(script_file) << script;
  args.insert(args.begin(), {"--script", script_file.string()});
  return run_args(dir, args, environment);
}

/// Runs `ironpolis --headless <args>` with `script` as its script file, in `dir`.
inline GameRun run_game(const TempDir& dir, const std::string& script, std::vector<std::string> args) {
  args.insert(args.begin(), "--headless");
  return run_binary(dir, script, std::move(args));
}

}  // namespace testing_support
