#include "app/window_runner.h"

#include <chrono>
#include <deque>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/script_console.h"
#include "app/session.h"
#include "platform/audio/audio_service.h"
#include "platform/nav/nav_world.h"
#include "platform/render/renderer.h"
#include "platform/runtime.h"
#include "platform/stop_signals.h"
#include "platform/ui/ui_input.h"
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
        before_input_(options.before_input) {
    runtime_.scene_loaded().connect(token_, [this](const std::string&) { input_.release_all(); });
    runtime_.set_presenter(this);  // the runtime goes first: run_session ends it before this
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
    draw();
    renderer_.finish();
    remember(frame_start_, Clock::now());
    window_.present();
  }

  void screenshot(const std::string& file) override {
    // The back buffer is undefined after presenting, so the current state is drawn once more.
    draw();
    const int w = window_.width(), h = window_.height();
    if (!iron::write_png(file, w, h, renderer_.read_pixels(w, h))) throw CommandError("cannot write " + file);
  }

  double frame_ms() const override {
    if (frames_.empty()) return 0;
    double sum = 0;
    for (auto& f : frames_) sum += f.ms;
    return sum / double(frames_.size());
  }
  int draw_calls() const override { return renderer_.draw_calls(); }
  iron::UiScreen ui_screen() const override { return iron::ui_screen(window_.width(), window_.height()); }
  iron::UiInput& ui_input() override { return input_; }
  const iron::KeyBindings& key_bindings() const override { return keys_; }

 private:
  struct FrameTime {
    Clock::time_point end;
    double ms;
  };

  void draw() { renderer_.draw(runtime_.scene(), input_, window_.width(), window_.height()); }

  void remember(Clock::time_point start, Clock::time_point end) {
    frames_.push_back({end, std::chrono::duration<double, std::milli>(end - start).count()});
    while (frames_.size() > 1 && end - frames_.front().end > std::chrono::seconds(1)) frames_.pop_front();
  }

  iron::Runtime& runtime_;
  iron::Window& window_;
  iron::Renderer& renderer_;
  iron::KeyBindings keys_;
  bool replaying_;
  std::function<void(iron::Window&, std::uint64_t)> before_input_;
  iron::UiInput input_;
  std::deque<FrameTime> frames_;
  Clock::time_point frame_start_ = Clock::now();
  iron::LifeTokenPtr token_ = std::make_shared<iron::LifeToken>();
};

/// Plays in real time until the game quits (closing the window quits it).
void play(iron::Runtime& runtime, const WindowRunOptions& options) {
  // Played in real time, a mission's walkable surface is made while its first frames show, and a
  // slow frame drops physics steps; a recorded session does neither, as its replay will not.
  const bool real_time = !options.fixed_fps && !options.game.record;
  runtime.navigation().set_background_builds(real_time);
  runtime.set_physics_step_cap(real_time);
  auto last = Clock::now();
  while (!runtime.quit_requested() && !iron::stop_signal()) {
    const auto now = Clock::now();
    // A stall (a dragged window, a debugger) must not turn into one huge game step.
    const double wall = std::min(std::chrono::duration<double>(now - last).count(), 0.1);
    last = now;
    runtime.run_frame(options.fixed_fps ? 1.0 / options.game.fps : wall);
    // Where presenting does not wait for the display (no vsync), don't spin faster than it could show.
    std::this_thread::sleep_until(now + std::chrono::microseconds(1'000'000 / 120));
  }
}

}  // namespace

std::optional<int> run_in_window(const WindowRunOptions& options, std::ostream& console_out, std::ostream& err) {
  // A player who started the game from a terminal wants no stream of debug lines there; scripts,
  // and a player who asks for them, get the console's lines.
  std::ostream quiet(nullptr);
  std::ostream& out = options.play && !options.verbose ? quiet : console_out;
  std::string why;
  auto window = iron::Window::open({}, why);
  if (!window) {
    err << "ironpolis: no display (" << why << ")\n";
    return std::nullopt;
  }
  std::optional<iron::Renderer> renderer;
  try {
    renderer.emplace();
  } catch (const std::runtime_error& e) {
    err << "ironpolis: cannot draw in this window: " << e.what() << '\n';
    return std::nullopt;
  }
  if (!renderer->font_problem().empty()) err << "ironpolis: " << renderer->font_problem() << '\n';

  std::optional<WindowGame> game;
  auto frame_start = Clock::now();
  SessionKind kind{.windowed = true,
                   .reads_script = !options.play,
                   .alert = [&](const std::string& text) { window->alert("Ironpolis", text); },
                   .attach =
                       [&](iron::Runtime& runtime, ScriptConsole& console) {
                         iron::start_audio(runtime, iron::AudioDevice::open_default, err);
                         game.emplace(runtime, *window, *renderer, options);
                         console.set_window(&*game);
                       },
                   .paced =
                       [&](double seconds) {
                         frame_start += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
                         std::this_thread::sleep_until(frame_start);
                       }};
  return run_session(options.game, kind, out, err, [&](iron::Runtime& runtime, ScriptConsole& console, std::istream& script) {
    if (!options.play) return run_script(console, script, out, err);
    play(runtime, options);
    return 0;
  });
}

}  // namespace app
