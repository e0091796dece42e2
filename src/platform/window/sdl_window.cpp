#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/window/raster_threads.h"
#include "platform/window/window.h"

namespace iron {

namespace {

class SdlWindow final : public Window {
 public:
  SdlWindow(SDL_Window* window, SDL_GLContext context, std::pair<int, int> size)
      : window_(window), context_(context), windowed_(size) {
    // Pads already plugged in arrive as "added" events too, so opening happens only there.
    pads_on_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }
  ~SdlWindow() override {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (pads_on_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  std::vector<InputEvent> poll() override {
    std::vector<InputEvent> out;
    for (SDL_Event e; SDL_PollEvent(&e);) translate(e, out);
    return out;
  }
  void post(const InputEvent& in) override {
    using K = InputEvent::Kind;
    SDL_Event e{};
    int wx = 1, wy = 1;
    SDL_GetWindowSize(window_, &wx, &wy);
    // Back from drawable pixels to the window's coordinates, which translate() scales again.
    const int x = int(in.x * float(wx) / float(width())), y = int(in.y * float(wy) / float(height()));
    const bool finger = in.name.rfind("finger", 0) == 0;
    const std::string pad = in.name.rfind("pad.", 0) == 0 ? in.name.substr(4) : "";
    switch (in.kind) {
      case K::kQuit: e.type = SDL_QUIT; break;
      case K::kFocusLost:
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        break;
      case K::kKeyDown:
      case K::kKeyUp:
        e.type = in.kind == K::kKeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = in.kind == K::kKeyDown ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDL_GetKeyFromName(in.name.c_str());
        e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
        break;
      case K::kPointerDown:
      case K::kPointerUp:
      case K::kPointerMove:
        if (finger) {
          e.type = in.kind == K::kPointerDown ? SDL_FINGERDOWN : in.kind == K::kPointerUp ? SDL_FINGERUP : SDL_FINGERMOTION;
          e.tfinger.fingerId = std::strtoll(in.name.c_str() + 6, nullptr, 10);
          e.tfinger.x = in.x / float(width());
          e.tfinger.y = in.y / float(height());
        } else if (in.kind == K::kPointerMove) {
          e.type = SDL_MOUSEMOTION;
          e.motion.state = SDL_BUTTON_LMASK;
          e.motion.x = x;
          e.motion.y = y;
        } else {
          e.type = in.kind == K::kPointerDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
          e.button.button = SDL_BUTTON_LEFT;
          e.button.x = x;
          e.button.y = y;
        }
        break;
      case K::kWheel:
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseY = in.wheel;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        break;
      case K::kPadDown:
      case K::kPadUp:
        e.type = in.kind == K::kPadDown ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = Uint8(SDL_GameControllerGetButtonFromString(pad.c_str()));
        break;
      case K::kPadAxis:
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = Uint8(SDL_GameControllerGetAxisFromString(pad.c_str()));
        e.caxis.value = Sint16(std::clamp(in.value, -1.0f, 1.0f) * 32767);
        break;
    }
    SDL_PushEvent(&e);
  }
  void present() override { SDL_GL_SwapWindow(window_); }
  int width() const override { return drawable().first; }
  int height() const override { return drawable().second; }
  void set_fullscreen(bool on) override {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  bool fullscreen() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }
  void alert(const std::string& title, const std::string& text) override {
    // Where no message box can be shown (no desktop), the line on stderr is what the player sees.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window_);
  }
  std::pair<int, int> windowed_size() const override {
    if (!fullscreen()) SDL_GetWindowSize(window_, &windowed_.first, &windowed_.second);
    return windowed_;
  }
  int refresh_hz() const override {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
  }

 private:
  std::pair<int, int> drawable() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w > 0 ? w : 1, h > 0 ? h : 1};
  }
  /// Window coordinates to drawable pixels (they differ on high-density displays).
  std::pair<float, float> to_pixels(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    return {x * float(width()) / std::max(ww, 1), y * float(height()) / std::max(wh, 1)};
  }

  void translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    switch (e.type) {
      case SDL_QUIT: out.push_back({K::kQuit, "", 0, 0}); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.push_back({K::kFocusLost, "", 0, 0});
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat) break;
        const std::string name = SDL_GetKeyName(e.key.keysym.sym);
        if (name == "F11") {
          if (e.type == SDL_KEYDOWN) set_fullscreen(!fullscreen());
          break;
        }
        out.push_back({e.type == SDL_KEYDOWN ? K::kKeyDown : K::kKeyUp, name, 0, 0});
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION: {
        // Touches arrive as finger events below; the mouse copies the system makes of them would
        // press every control twice.
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        if (e.type == SDL_MOUSEMOTION && !(e.motion.state & SDL_BUTTON_LMASK)) break;
        if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
        const int x = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
        const int y = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
        const auto [px, py] = to_pixels(x, y);
        const K kind = e.type == SDL_MOUSEBUTTONDOWN ? K::kPointerDown
                       : e.type == SDL_MOUSEBUTTONUP ? K::kPointerUp
                                                     : K::kPointerMove;
        out.push_back({kind, "mouse", px, py});
        break;
      }
      case SDL_MOUSEWHEEL: {
        const float notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
        const auto [px, py] = to_pixels(e.wheel.mouseX, e.wheel.mouseY);
        out.push_back({K::kWheel, "mouse", px, py, notches});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        const K kind = e.type == SDL_FINGERDOWN ? K::kPointerDown
                       : e.type == SDL_FINGERUP ? K::kPointerUp
                                                : K::kPointerMove;
        out.push_back({kind, "finger" + std::to_string(e.tfinger.fingerId), e.tfinger.x * width(),
                       e.tfinger.y * height()});
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
          pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        break;
      case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads_.find(e.cdevice.which);
        if (it == pads_.end()) break;
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        // An unplugged pad lets go of whatever it held.
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
          out.push_back({K::kPadUp, button_name(SDL_GameControllerButton(b))});
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
          out.push_back({K::kPadAxis, axis_name(SDL_GameControllerAxis(a))});
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        out.push_back({e.type == SDL_CONTROLLERBUTTONDOWN ? K::kPadDown : K::kPadUp,
                       button_name(SDL_GameControllerButton(e.cbutton.button))});
        break;
      case SDL_CONTROLLERAXISMOTION: {
        InputEvent axis{K::kPadAxis, axis_name(SDL_GameControllerAxis(e.caxis.axis))};
        axis.value = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
        out.push_back(axis);
        break;
      }
      default: break;
    }
  }

  static std::string button_name(SDL_GameControllerButton b) {
    const char* name = SDL_GameControllerGetStringForButton(b);
    return std::string("pad.") + (name ? name : "?");
  }
  static std::string axis_name(SDL_GameControllerAxis a) {
    const char* name = SDL_GameControllerGetStringForAxis(a);
    return std::string("pad.") + (name ? name : "?");
  }

  SDL_Window* window_;
  SDL_GLContext context_;
  /// The last size seen out of fullscreen, which a fullscreen window goes back to.
  mutable std::pair<int, int> windowed_{0, 0};
  bool pads_on_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;  // open pads by instance id
};

#ifndef __EMSCRIPTEN__
/// The game's icon, drawn here rather than shipped: a red robot head with a cyan visor.
void set_icon(SDL_Window* window) {
  constexpr int kSize = 32;
  std::uint32_t pixels[kSize * kSize];
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const bool head = x >= 6 && x < 26 && y >= 8 && y < 28;
      const bool visor = x >= 9 && x < 23 && y >= 14 && y < 18;
      const bool antenna = x >= 15 && x < 17 && y >= 2 && y < 8;
      pixels[y * kSize + x] = visor ? 0xff30e0f0u : head ? 0xffd02020u : antenna ? 0xffe0c030u : 0x00000000u;
    }
  if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, kSize, kSize, 32, kSize * 4,
                                                               SDL_PIXELFORMAT_ARGB8888)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
}

// Wayland's client library finds the compositor in the user's runtime folder and, without one,
// prints a line of its own that reads like the game's console errors. With no runtime folder and
// no socket named there is no compositor to reach, so it is not tried.
bool wayland_reachable() {
  const char* socket = SDL_getenv("WAYLAND_SOCKET");
  const char* display = SDL_getenv("WAYLAND_DISPLAY");
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  return (socket && *socket) || (display && *display == '/') || (runtime && *runtime == '/');
}
#endif

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
#ifndef __EMSCRIPTEN__  // a page has its one canvas
  // Overrides an empty SDL_VIDEODRIVER too, which the library would read as "any driver".
  if (!(asked && *asked) && !wayland_reachable())
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Without a display the library falls back to drivers that show nothing; a player would stare
  // at no window, so those count only when asked for by name (the tests' offscreen runs).
  const std::string driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    error = "only the " + driver + " video driver is available";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // OpenGL ES 3.0, which the browser gives as WebGL 2.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                       (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!w) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext c = SDL_GL_CreateContext(w);
  if (!c) {
    error = SDL_GetError();
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
#ifndef __EMSCRIPTEN__  // the page has its icons, the browser its own frame pacing and GL
  set_icon(w);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  spread_raster_threads();
#endif
  return std::make_unique<SdlWindow>(w, c, std::pair(options.width, options.height));
}

}  // namespace iron
