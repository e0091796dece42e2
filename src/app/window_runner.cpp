#include "app/window_runner.h"

#include <chrono>
#include <deque>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "app/console_device.h"
#include "app/script_console.h"
#include "platform/audio/audio_service.h"
#include "platform/log_text.h"
#include "platform/nav/nav_world.h"
#include "platform/render/renderer.h"
#include "platform/runtime.h"
#include "platform/scene_loader.h"
#include "platform/settings_store.h"
#include "platform/ui/ui_input.h"
#include "platform/window/window.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

/// The frame loop around a runtime: input from the window, the update, drawing and presenting.
class WindowGame final : public ConsoleWindow {
 public:
  WindowGame(iron::Runtime& runtime, iron::Window& window, iron::Renderer& renderer)
      : runtime_(runtime), window_(window), renderer_(renderer), keys_(runtime.config().settings) {
    runtime_.scene_loaded().connect(token_, [this](const std::string&) { input_.release_all(); });
  }

  void run_frame(double seconds) override {
    const auto start = Clock::now();
    handle_input();
    runtime_.run_frame(seconds);
    draw();
    renderer_.finish();
    remember(start, Clock::now());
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

  void handle_input() {
    const iron::UiScreen screen = ui_screen();
    for (const auto& e : window_.poll())
      if (!input_.apply(runtime_.scene(), keys_, screen, e) && e.kind == iron::InputEvent::Kind::kQuit)
        runtime_.quit();
  }

  iron::Runtime& runtime_;
  iron::Window& window_;
  iron::Renderer& renderer_;
  iron::KeyBindings keys_;
  iron::UiInput input_;
  std::deque<FrameTime> frames_;
  iron::LifeTokenPtr token_ = std::make_shared<iron::LifeToken>();
};

int fail(std::ostream& err, long line, const std::string& message) {
  err << "error: " << line << ": " << iron::escape_line(message) << '\n';
  return 1;
}

/// Plays in real time until the game quits (closing the window quits it).
void play(WindowGame& game, const iron::Runtime& runtime, const WindowRunOptions& options) {
  auto last = Clock::now();
  while (!runtime.quit_requested()) {
    const auto now = Clock::now();
    // A stall (a dragged window, a debugger) must not turn into one huge game step.
    const double wall = std::min(std::chrono::duration<double>(now - last).count(), 0.1);
    last = now;
    game.run_frame(options.fixed_fps ? 1.0 / options.game.fps : wall);
    // Where presenting does not wait for the display (no vsync), don't spin faster than it could show.
    std::this_thread::sleep_until(now + std::chrono::microseconds(1'000'000 / 120));
  }
}

}  // namespace

std::optional<int> run_in_window(const WindowRunOptions& options, std::ostream& out, std::ostream& err) {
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

  const HeadlessOptions& o = options.game;
  std::ifstream file;
  std::istream* script = &std::cin;
  if (!options.play && o.script != "-") {
    file.open(o.script);
    if (!file) return fail(err, 0, "cannot read script " + o.script);
    script = &file;
  }
  const auto store_path = o.store.value_or(iron::default_store_path());
  try {
    iron::RuntimeConfig config = runtime_config(o, err);
    // A player needs time to see an advertisement and its close mark; headless runs end ads at once.
    config.settings.insert(config.settings.begin(), {"ads.show_seconds", "5"});
    iron::Runtime runtime(std::move(config), iron::FileSettingsStore::open(store_path, err),
                          std::make_unique<ConsoleDevice>(out, /*open_urls=*/true));
    iron::start_audio(runtime, iron::AudioDevice::open_default, err);
    WindowGame game(runtime, *window, *renderer);
    ScriptConsole console(runtime, out, o.fps);
    console.set_window(&game);
    runtime.load_scene_now(o.scene.value_or(runtime.build_order().front()));
    out.flush();
    if (options.play) {
      // Played in real time, a mission's walkable surface is made while its first frames show.
      runtime.navigation().set_background_builds(!options.fixed_fps);
      play(game, runtime, options);
      return 0;
    }
    return run_script(console, *script, out, err);
  } catch (const iron::SceneError& e) {
    return fail(err, 0, e.what());
  }
}

}  // namespace app
