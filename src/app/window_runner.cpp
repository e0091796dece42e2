#include "app/window_runner.h"

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/script_console.h"
#include "app/session.h"
#include "app/window_settings.h"
#include "platform/audio/audio_service.h"
#include "platform/nav/nav_world.h"
#include "platform/render/auto_quality.h"
#include "platform/render/graphics_settings.h"
#include "platform/render/renderer.h"
#include "platform/runtime.h"
#include "platform/scene_loader.h"
#include "platform/stop_signals.h"
#include "platform/ui/ui_input.h"
#include "platform/window/frame_loop.h"
#include "platform/window/window.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

/// The window's side of every frame: the player's input before it, drawing and presenting after.
class WindowGame final : public ConsoleWindow, public iron::Presenter {
 public:
  /// `replaying`: the recording plays, and of the player's input only closing the window counts.
  WindowGame(iron::Runtime& runtime, iron::Window& window, iron::Renderer& renderer, const WindowRunOptions& options)
      : runtime_(runtime),
        window_(window),
        renderer_(renderer),
        keys_(runtime.config().settings),
        replaying_(options.game.replay != nullptr),
        before_input_(options.before_input),
        graphics_(*runtime.service<iron::GraphicsSettings>()) {
    runtime_.scene_loaded().connect(token_, [this](const std::string&) { input_.release_all(); });
    runtime_.set_presenter(this);  // the runtime goes first: WindowPlay ends it before this
  }
  WindowGame(const WindowGame&) = delete;
  WindowGame& operator=(const WindowGame&) = delete;

  void read_input() override {
    frame_start_ = Clock::now();
    if (before_input_) before_input_(window_, runtime_.clock().frame() + 1);
    const iron::UiScreen screen = ui_screen();
    for (const auto& e : window_.poll())
      if ((replaying_ || !input_.apply(runtime_.scene(), keys_, screen, e)) && e.kind == iron::InputEvent::Kind::kQuit)
        runtime_.quit();
  }

  void draw_and_present() override {
    follow_settings();
    draw();
    renderer_.finish();
    const double ms = remember(frame_start_, Clock::now());
    if (auto_ && auto_->add_frame(ms)) renderer_.set_quality(auto_->quality());
    window_.present();
  }

  void screenshot(const std::string& file) override {
    // The back buffer is undefined after presenting, so the current state is drawn once more.
    draw();
    const int w = window_.width(), h = window_.height();
    if (!iron::write_png(file, w, h, renderer_.read_pixels(w, h))) throw CommandError("cannot write " + file);
  }

  FrameTimes frame_times() const override {
    if (frames_.empty()) return {};
    std::vector<double> recent;
    double last_second = 0;
    int in_last_second = 0;
    for (auto& f : frames_) {
      recent.push_back(f.ms);
      if (frames_.back().end - f.end <= std::chrono::seconds(1)) {
        last_second += f.ms;
        ++in_last_second;
      }
    }
    return {last_second / in_last_second, iron::percentile(recent, 0.95), iron::percentile(recent, 0.99)};
  }
  int draw_calls() const override { return renderer_.draw_calls(); }
  iron::GraphicsQuality drawn_quality() const override { return renderer_.quality(); }
  iron::UiScreen ui_screen() const override { return iron::ui_screen(window_.width(), window_.height()); }
  iron::UiInput& ui_input() override { return input_; }
  const iron::KeyBindings& key_bindings() const override { return keys_; }

 private:
  struct FrameTime {
    Clock::time_point end;
    double ms;
  };

  void draw() { renderer_.draw(runtime_.scene(), input_, window_.width(), window_.height()); }

  /// Picks up what the player chose in a settings panel; Auto starts again from its ceiling.
  void follow_settings() {
    if (graphics_.revision() == revision_seen_) return;
    revision_seen_ = graphics_.revision();
    if (graphics_.preset() == iron::QualityPreset::kAuto)
      auto_.emplace(1000.0 / window_.refresh_hz(), graphics_.quality());
    else
      auto_.reset();
    renderer_.set_quality(auto_ ? auto_->quality() : graphics_.quality());
  }

  /// Keeps the frame's time for five seconds; returns it in milliseconds.
  double remember(Clock::time_point start, Clock::time_point end) {
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    frames_.push_back({end, ms});
    while (frames_.size() > 1 && end - frames_.front().end > std::chrono::seconds(5)) frames_.pop_front();
    return ms;
  }

  iron::Runtime& runtime_;
  iron::Window& window_;
  iron::Renderer& renderer_;
  iron::KeyBindings keys_;
  bool replaying_;
  std::function<void(iron::Window&, std::uint64_t)> before_input_;
  iron::UiInput input_;
  iron::GraphicsSettings& graphics_;
  std::uint64_t revision_seen_ = ~std::uint64_t(0);
  std::optional<iron::AutoQuality> auto_;  // under the Auto preset
  std::deque<FrameTime> frames_;
  Clock::time_point frame_start_ = Clock::now();
  iron::LifeTokenPtr token_ = std::make_shared<iron::LifeToken>();
};

/// What a window's session is made of, destroyed in the reverse order: the runtime before the
/// window's part of the frame, which it calls, and the drawing before the window.
struct WindowPlay {
  /// Where the console's lines go when the player plays without asking for them.
  std::ostream quiet{nullptr};
  std::unique_ptr<iron::Window> window;
  std::optional<iron::Renderer> renderer;
  std::optional<WindowGame> game;
  std::unique_ptr<Session> session;
  int exit_code = 0;

  ~WindowPlay() {
    if (playing == this) playing = nullptr;
  }
  static inline WindowPlay* playing = nullptr;
};

/// Plays in real time until the game quits (closing the window quits it) or a stop signal comes.
/// The frames share `play`: in a page they go on after this returns, with 0.
int play_frames(const std::shared_ptr<WindowPlay>& play, const WindowRunOptions& options, std::ostream& err) {
  // Played in real time, a mission's walkable surface is made while its first frames show, and a
  // slow frame drops physics steps; a recorded session does neither, as its replay will not.
  const bool real_time = !options.fixed_fps && !options.game.record;
  play->session->runtime().navigation().set_background_builds(real_time);
  play->session->runtime().set_physics_step_cap(real_time);
  WindowPlay::playing = play.get();
  const double fixed_step = options.fixed_fps ? 1.0 / options.game.fps : 0;
  const bool ended = iron::run_frames([play, fixed_step, &err](double wall) {
    iron::Runtime& runtime = play->session->runtime();
    try {
      runtime.run_frame(fixed_step > 0 ? fixed_step : wall);
    } catch (const iron::SceneError& e) {  // in a page nothing above the frame would catch it
      play->exit_code = report_failure(err, 0, e.what());
      return false;
    }
    return !runtime.quit_requested() && !iron::stop_signal();
  });
  return ended ? play->exit_code : 0;
}

/// Keeps the window's size and fullscreen in the user's settings when the player changed them.
void remember_window(const iron::Window& window, const WindowSettings& opened, std::ostream& err) {
  const auto [width, height] = window.windowed_size();
  Settings changed;
  if (width != opened.width || height != opened.height)
    changed.emplace_back("window.size", std::to_string(width) + "x" + std::to_string(height));
  if (window.fullscreen() != opened.fullscreen) changed.emplace_back("window.fullscreen", window.fullscreen() ? "on" : "off");
  if (!changed.empty()) save_user_settings(user_settings_path(), changed, err);
}

/// The window the settings ask for: the shipped and the user's settings files, then the command
/// line's (the session reads them all again, and reports what is wrong with the files).
WindowSettings asked_window(const HeadlessOptions& options, std::ostream& err) {
  std::ostream quiet(nullptr);
  Settings settings;
  read_settings_file(options.assets / "settings.json", settings, quiet);
  read_settings_file(user_settings_path(), settings, quiet);
  settings.insert(settings.end(), options.settings.begin(), options.settings.end());
  return read_window_settings(settings, err);
}

}  // namespace

ScriptConsole* playing_console() { return WindowPlay::playing ? &WindowPlay::playing->session->console() : nullptr; }

std::optional<int> run_in_window(const WindowRunOptions& options, std::ostream& console_out, std::ostream& err) {
  auto play = std::make_shared<WindowPlay>();
  WindowPlay& p = *play;
  // A player who started the game from a terminal wants no stream of debug lines there; scripts,
  // and a player who asks for them, get the console's lines.
  std::ostream& out = options.play && !options.verbose ? p.quiet : console_out;
  const WindowSettings asked = asked_window(options.game, err);
  std::string why;
  p.window = iron::Window::open({"Ironpolis", asked.width, asked.height, asked.vsync, asked.fullscreen}, why);
  if (!p.window) {
    err << "ironpolis: no display (" << why << ")\n";
    return std::nullopt;
  }
  try {
    p.renderer.emplace();
  } catch (const std::runtime_error& e) {
    err << "ironpolis: cannot draw in this window: " << e.what() << '\n';
    return std::nullopt;
  }
  if (!p.renderer->font_problem().empty()) err << "ironpolis: " << p.renderer->font_problem() << '\n';

  auto frame_start = Clock::now();
  SessionKind kind{.windowed = true,
                   .reads_script = !options.play,
                   .alert = [&](const std::string& text) { p.window->alert("Ironpolis", text); },
                   .attach =
                       [&](iron::Runtime& runtime, ScriptConsole& console) {
                         iron::start_audio(runtime, iron::AudioDevice::open_default, err);
                         p.game.emplace(runtime, *p.window, *p.renderer, options);
                         console.set_window(&*p.game);
                       },
                   .paced =
                       [&](double seconds) {
                         frame_start += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
                         std::this_thread::sleep_until(frame_start);
                       },
                   .save_settings = [&err](const Settings& changed) { save_user_settings(user_settings_path(), changed, err); }};
  p.session = Session::start(options.game, kind, out, err);
  if (!p.session) return 1;
  const int code = p.session->run(kind, err, [&] {
    return options.play ? play_frames(play, options, err) : run_script(p.session->console(), p.session->script(), out, err);
  });
  remember_window(*p.window, asked, err);
  // Natively the session ends here, saving the store; a page's frames keep their share of it.
  play.reset();
  return exit_status(err, code);
}

}  // namespace app
