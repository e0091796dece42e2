#include "app/session.h"

#include <stdlib.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/console_device.h"
#include "app/recorder.h"
#include "app/script_console.h"
#include "platform/game_file.h"
#include "platform/log_text.h"
#include "platform/render/graphics_settings.h"
#include "platform/scene_loader.h"
#include "platform/settings_store.h"
#include "platform/stop_signals.h"
#include "platform/store_format.h"

namespace app {

/// The store a replay plays into, holding the recording's start store: the file `--store` names,
/// or a temporary one removed afterwards, so a replay never touches the player's progress.
class ReplayStore {
 public:
  explicit ReplayStore(const std::optional<std::filesystem::path>& named) {
    if (named) {
      path_ = *named;
    } else {
      std::string name = (std::filesystem::temp_directory_path() / "ironpolis-replay-XXXXXX").string();
      const int fd = ::mkstemp(name.data());
      if (fd < 0) throw iron::SceneError("cannot make a temporary store for the replay");
      ::close(fd);
      path_ = temporary_ = name;
    }
  }
  /// Puts the recorded start store in the file; once the game holds the store's lock.
  void write(const std::map<std::string, std::int32_t>& start) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    if (!(out << iron::store_file_text(start)) || !out.flush())
      throw iron::SceneError("cannot write the replay's store " + path_.string());
  }
  ~ReplayStore() {
    std::error_code ignored;
    if (!temporary_.empty()) std::filesystem::remove(temporary_, ignored);
  }
  ReplayStore(const ReplayStore&) = delete;
  ReplayStore& operator=(const ReplayStore&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path temporary_;
};

int report_failure(std::ostream& err, long line, const std::string& message) {
  err << "error: " << line << ": " << iron::escape_line(message) << '\n';
  return 1;
}

std::unique_ptr<std::istream> open_script(const std::filesystem::path& path, std::string& problem) {
  // A pipe (a FIFO, a shell's <(…)) or a device is streamed line by line under the script's caps.
  if (const std::string kind = iron::non_file_kind(path); !kind.empty() && kind != "a folder") {
    auto stream = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (*stream) return stream;
    problem = "cannot open it";
    return nullptr;
  }
  iron::GameFile text = iron::read_game_file(path, iron::kMaxScriptBytes);
  if (!text.read()) {
    problem = text.problem;
    return nullptr;
  }
  return std::make_unique<std::istringstream>(std::move(text.bytes));
}

Session::Session() = default;
Session::~Session() = default;

std::unique_ptr<Session> Session::start(const HeadlessOptions& options, const SessionKind& kind, std::ostream& out,
                                        std::ostream& err) {
  std::unique_ptr<Session> s(new Session);
  try {
    if (options.replay) s->replay_store_ = std::make_unique<ReplayStore>(options.store);
  } catch (const iron::SceneError& e) {
    report_failure(err, 0, e.what());
    return nullptr;
  }
  const auto store_path = s->replay_store_ ? s->replay_store_->path()
                                           : options.store.value_or(iron::default_store_path());
  // Two games on one store would each save over the other's progress.
  std::string in_use;
  if (std::optional<iron::StoreLock> lock = iron::StoreLock::take(store_path, in_use)) s->lock_.emplace(std::move(*lock));
  if (!s->lock_) {
    err << "ironpolis: " << in_use << '\n';
    if (kind.alert) kind.alert(in_use);
    return nullptr;
  }
  // At the interactive prompt Ctrl-C belongs to the line being typed.
  if (kind.windowed || !options.interactive) s->stop_signals_.emplace();
  iron::RuntimeConfig config;
  if (options.replay) {
    // The recorded settings alone: the player's own files would change what the replay does.
    config.assets = options.assets;
    config.seed = options.replay->start.seed;
    config.settings = options.replay->start.settings;
  } else {
    config = runtime_config(options, err);
    // A player needs time to see an advertisement and its close mark; headless runs end ads at once.
    if (kind.windowed) config.settings.insert(config.settings.begin(), {"ads.show_seconds", "5"});
  }
  if (options.autopilot) {
    s->file_ = std::make_unique<std::istringstream>(kAutopilotScript);
  } else if (kind.reads_script && options.script != "-" && !options.replay) {
    std::string problem;
    s->file_ = open_script(options.script, problem);
    if (!s->file_) {
      report_failure(err, 0, "cannot read script " + options.script + " (" + problem + ")");
      return nullptr;
    }
  }
  if (s->file_) s->script_ = s->file_.get();
  if (options.record) {
    s->record_file_.open(*options.record, std::ios::binary | std::ios::trunc);
    if (!s->record_file_) {
      report_failure(err, 0, "cannot write the recording " + options.record->string());
      return nullptr;
    }
  }
  try {
    if (s->replay_store_) s->replay_store_->write(options.replay->start.store);
    const Settings settings = config.settings;
    iron::Runtime& runtime =
        s->runtime_.emplace(std::move(config), iron::FileSettingsStore::open(store_path, err),
                            std::make_unique<ConsoleDevice>(out, /*open_urls=*/kind.windowed && !options.replay));
    runtime.add_service(std::make_unique<iron::GraphicsSettings>(runtime.config().settings, err, kind.save_settings));
    s->console_ = std::make_unique<ScriptConsole>(runtime, out, options.fps);
    if (kind.attach) kind.attach(runtime, *s->console_);
    const std::string scene = options.scene.value_or(runtime.build_order().front());
    if (options.record)
      s->recorder_ = std::make_unique<SessionRecorder>(
          runtime, *s->console_, s->record_file_,
          RecordingStart{.seed = options.seed, .scene = scene, .fps = options.fps, .settings = settings});
    if (options.replay) s->replayer_ = std::make_unique<Replayer>(runtime, *s->console_, *options.replay, out);
    runtime.load_scene_now(scene);
    out.flush();
    return s;
  } catch (const iron::SceneError& e) {
    report_failure(err, 0, e.what());
    return nullptr;
  }
}

int Session::run(const SessionKind& kind, std::ostream& err, const std::function<int()>& body) {
  try {
    const int code = replayer_ ? replayer_->play(err, kind.paced) : body();
    if (recorder_) recorder_->finish();
    return code;
  } catch (const iron::SceneError& e) {
    return report_failure(err, 0, e.what());
  }
}

int exit_status(std::ostream& err, int code) {
  if (const int signal = iron::stop_signal()) {
    err << "ironpolis: stopped by " << (signal == SIGINT ? "SIGINT" : "SIGTERM") << '\n';
    return 128 + signal;
  }
  return code;
}

int run_session(const HeadlessOptions& options, const SessionKind& kind, std::ostream& out, std::ostream& err,
                const SessionBody& body) {
  int code = 0;
  {
    const auto session = Session::start(options, kind, out, err);
    if (!session) return 1;
    code = session->run(kind, err, [&] { return body(session->runtime(), session->console(), session->script()); });
  }
  // The runtime has ended by now, so the store is saved.
  return exit_status(err, code);
}

}  // namespace app
