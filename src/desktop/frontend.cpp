/*
 * Opens the game window with its OpenGL context and runs the outer half of each frame around the
 * engine. MakeFrontend builds the object and lets Open acquire SDL, the window, the context, the
 * renderers, the pads and the audio in that order; a failure gives null. After that PumpEvents
 * turns window events into engine input and pointer actions, and Present draws, swaps, paces and
 * records the frame's time. Both share the window's size and the last-seen settings, which are
 * compared with the engine's so that a changed setting takes effect while running.
 */
#include "desktop/frontend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <thread>
#include <vector>

#include "desktop/audio_device.h"
#include "desktop/input/gamepads.h"
#include "desktop/input/keymap.h"
#include "desktop/render/gl.h"
#include "desktop/render/gpu_cache.h"
#include "desktop/render/scene_renderer.h"
#include "desktop/render/screenshot.h"
#include "desktop/render/ui_renderer.h"
#include "desktop/ui/font.h"
#include "desktop/ui/pointer.h"
#include "engine/app.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

// A variable that is set but empty counts as no display.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

void NoWindow(const std::string& why) {
  std::cerr << "gravelon: cannot open the game window: " << why
            << ".\nThe game runs without a window in the headless runner: gravelon-headless "
               "(or gravelon --headless).\n";
}

// Frame times per scene, printed when the window closes (with --verbose). The median and
// the slowest frame show what the mean hides: a steady cost against one-off stalls (a
// shader built on first use, a scene's loading frames).
class FrameStats {
 public:
  // drawMs is the part of frameMs spent before the pacing sleep, so the two can be compared in the
  // report.
  void Add(int scene, double frameMs, double drawMs) {
    auto& s = scenes_[scene];
    if (s.frameMs.empty()) s.frameMs.reserve(4096);
    s.frameMs.push_back(frameMs);
    s.drawMs += drawMs;
  }
  void Report() const {
    for (const auto& [scene, s] : scenes_) {
      const std::size_t n = s.frameMs.size();
      // A scene with a single frame has no spread to report, so it is left out.
      if (n <= 1) continue;
      std::vector<double> sorted = s.frameMs;
      std::sort(sorted.begin(), sorted.end());
      double total = 0;
      for (double ms : sorted) total += ms;
      // The indices stay below n, as integer division rounds down: with 200 frames the median is
      // entry 100 and the 95th percentile entry 190, counted from 0 in rising order.
      engine::log::Info(
          "frame time in scene {}: {:.2f} ms a frame ({:.2f} ms drawing) over {} frames; "
          "median {:.2f} ms, 95th percentile {:.2f} ms, slowest {:.2f} ms",
          scene, total / n, s.drawMs / n, n, sorted[n / 2], sorted[n * 95 / 100], sorted.back());
    }
  }

 private:
  struct Sums {
    std::vector<double> frameMs;
    double drawMs = 0;
  };
  std::map<int, Sums> scenes_;
};

class DesktopFrontend final : public engine::Frontend {
 public:
  explicit DesktopFrontend(const FrontendOptions& options) : options_(options) {}

  // Also runs after a failed Open, when some members are still null. The renderers and the cache
  // go before the context because deleting GL objects needs it, and the audio and the pads close
  // before SDL_Quit shuts down the library under them.
  ~DesktopFrontend() override {
    stats_.Report();
    audio_.reset();
    gamepads_.reset();
    ui_.reset();
    scene_.reset();
    cache_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  // Returns false with the reason in why at the first step that fails. Nothing is undone here: the
  // destructor releases whatever was already made.
  bool Open(std::string* why) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
      *why = std::string("SDL could not start its video (") + SDL_GetError() + ")";
      return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    if (engine::RenderQuality::antiAliasing > 1) {
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, engine::RenderQuality::antiAliasing);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (engine::Display::fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    fullScreen_ = engine::Display::fullScreen;
    window_ = SDL_CreateWindow("Gravelon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    if (!window_) {
      *why = std::string("SDL could not make a window (") + SDL_GetError() + ")";
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      *why = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
      return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The version comes as ten times the major plus the minor, so 3.3 is 33 and a driver giving 21
    // is reported as 2.1.
    if (epoxy_gl_version() < 33) {
      *why = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version() / 10) + "." +
             std::to_string(epoxy_gl_version() % 10) + ", the game needs 3.3";
      return false;
    }
    engine::log::Info("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    ApplySwapInterval();

    cache_ = std::make_unique<GpuCache>();
    scene_ = std::make_unique<SceneRenderer>();
    ui_ = std::make_unique<UiRenderer>();
    std::string error;
    // Both need the current context. If the scene's shaders fail, the UI's are not tried, so error
    // holds the first failure.
    if (!scene_->Init(&error) || !ui_->Init(&error)) {
      *why = "the shaders did not build: " + error;
      return false;
    }
    // Missing fonts do not stop the game, unlike a shader that fails to build.
    if (!fonts_.Load(&error)) engine::log::Warning("{}: text is not drawn", error);
    gamepads_ = std::make_unique<Gamepads>();
    gamepads_->OpenAll();
    audio_ = std::make_unique<AudioDevice>();
    UpdateSize();
    // Starting both clocks here keeps the loading time out of the first dt and the first frame
    // time.
    lastPump_ = lastPresent_ = Clock::now();
    return true;
  }

  // Gathers the input for one frame and returns false once the window has been asked to close.
  // Touches are handed over after the event loop so that they include this frame's pointer moves
  // and presses.
  bool PumpEvents() override {
    const auto now = Clock::now();
    const float dt = std::chrono::duration<float>(now - lastPump_).count();
    lastPump_ = now;
    // Sizes are refreshed before the events, since ToScreen scales mouse positions by them.
    UpdateSize();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    engine::Input::SetTouches(pointer_.FrameTouches());
    gamepads_->Update(dt);
    // The setting can change through F11 in Handle or from elsewhere in the program; either way
    // the window follows here, and the size is read again for the new mode.
    if (engine::Display::fullScreen != fullScreen_) {
      fullScreen_ = engine::Display::fullScreen;
      SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      UpdateSize();
    }
    return !closed_;
  }

  // Finishes a frame: audio, drawing, an optional screenshot, the swap, then the wait for the
  // frame's due time.
  void Present() override {
    const auto start = Clock::now();
    audio_->Update();
    ApplySwapInterval();
    Draw();
    // The shot must come before the swap, after which the back buffer's content is undefined.
    // Clearing the flag first gives one file for one key press, even if saving fails.
    if (screenshotWanted_) {
      screenshotWanted_ = false;
      const auto file = NextScreenshotPath(engine::App::dataFolder());
      std::string error;
      if (SaveBackBuffer(file, width_, height_, &error))
        engine::log::Warning("screenshot saved: {}", file.string());
      else
        engine::log::Warning("screenshot failed: {}", error);
    }
    SDL_GL_SwapWindow(window_);
    cache_->EndFrame();
    // Once the first frame is up: the driver's first-use work, away from the garage's
    // first frames.
    if (!prewarmed_) {
      prewarmed_ = true;
      cache_->Prewarm();
    }
    // Taken after the swap, so the drawing time also holds any wait for vsync inside it, but not
    // the sleep in Pace.
    const auto drawn = Clock::now();
    Pace();
    const auto end = Clock::now();
    auto* active = engine::Scenes::Active();
    // Frames without an active scene are gathered under -1.
    stats_.Add(active ? active->buildIndex() : -1,
               std::chrono::duration<double, std::milli>(end - lastPresent_).count(),
               std::chrono::duration<double, std::milli>(drawn - start).count());
    lastPresent_ = end;
  }

  // The extra image is not swapped to the window, and it adds nothing to the frame statistics.
  bool Screenshot(const std::filesystem::path& file, std::string* error) override {
    // The frame is drawn again into the back buffer: what was shown is gone after the swap.
    Draw();
    return SaveBackBuffer(file, width_, height_, error);
  }

 private:
  // The scene goes first so that the UI lies on top of it. The UI also gets the seconds since this
  // object was made.
  void Draw() {
    scene_->Render(*cache_, width_, height_);
    ui_->Render(*cache_, fonts_, pointer_, width_, height_,
                std::chrono::duration<float>(Clock::now() - born_).count());
  }

  // Called every frame, but acts only when the wanted interval changes. A vSyncCount above 1 still
  // gives an interval of 1, and unpaced runs use 0.
  void ApplySwapInterval() {
    const int interval = options_.paced && engine::RenderQuality::vSyncCount > 0 ? 1 : 0;
    if (interval == swapInterval_) return;
    // Stored before the attempt, so a refusal is logged once and not retried each frame.
    swapInterval_ = interval;
    // A failure counts only when vsync was wanted; otherwise Pace would cap a rate that the
    // settings leave free.
    vsyncMissing_ = SDL_GL_SetSwapInterval(interval) != 0 && interval;
    if (vsyncMissing_)
      engine::log::Info("vsync is not available: frames are paced to the display's rate");
  }

  // Holds the target frame rate of the settings in live play; without working vsync
  // the display's refresh rate stands in for it.
  void Pace() {
    if (!options_.paced) return;
    int target = engine::App::targetFramesPerSecond;
    if (target <= 0 && vsyncMissing_) {
      SDL_DisplayMode mode{};
      const int display = SDL_GetWindowDisplayIndex(window_);
      // SDL gives a refresh rate of 0 when it is unknown; 60 is used then, and also when the
      // display cannot be queried.
      target =
          display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
              ? mode.refresh_rate
              : 60;
    }
    if (target <= 0) return;
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
    // The time is measured from the end of the previous Present, so game logic and drawing count
    // towards it. At a target of 50 a frame lasts 20 ms: after 12 ms of work the sleep is 8 ms,
    // and after 25 ms there is none.
    const auto due = lastPresent_ + frame;
    const auto now = Clock::now();
    if (now < due) std::this_thread::sleep_for(due - now);
  }

  // Reads the size twice, as drawable pixels for rendering and as window points for the mouse; on
  // high-density displays they differ. The pixel size is kept at 1 or more, so a window reporting
  // 0 still gives a valid viewport and aspect ratio.
  void UpdateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    engine::Display::width = width_;
    engine::Display::height = height_;
    pointer_.SetScreen({width_, height_});
  }

  // Window points, y down, to drawable pixels, y up.
  glm::vec2 ToScreen(int x, int y) const {
    // With a window of 1280x720 points and a drawable of 2560x1440 both scales are 2, so the point
    // (100, 50) becomes (200, 1340).
    const float sx = windowW_ > 0 ? static_cast<float>(width_) / windowW_ : 1.0f;
    const float sy = windowH_ > 0 ? static_cast<float>(height_) / windowH_ : 1.0f;
    return {x * sx, height_ - y * sy};
  }

  // Passes one SDL event on to the engine's input, the UI pointer or the pads.
  void Handle(const SDL_Event& e) {
    using engine::Input;
    switch (e.type) {
      case SDL_QUIT: closed_ = true; break;
      case SDL_WINDOWEVENT: {
        engine::Engine& game = engine::Engine::instance();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) game.SendApplicationFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) game.SendApplicationFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) game.SendApplicationPause(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) game.SendApplicationPause(false);
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        const engine::KeyCode key = KeyFromScancode(e.key.keysym.scancode);
        // Only flips the setting; PumpEvents changes the window after the event loop. Ignoring
        // repeats keeps a held key from toggling back and forth.
        if (down && key == engine::KeyCode::F11 && !e.key.repeat)
          engine::Display::fullScreen = !engine::Display::fullScreen;
        if (down && key == engine::KeyCode::F12 && !e.key.repeat) screenshotWanted_ = true;
        // Editing keys go to the focused field only (Backspace repeats while held).
        if (down && pointer_.focused() && pointer_.Key(key)) break;
        // Repeats are dropped only after the text field has had its chance at them. Releases
        // always pass the field, so a key pressed before it gained focus does not stay down.
        if (key == engine::KeyCode::None || e.key.repeat) break;
        Input::SetKey(key, down);
        // Driving keys put the touch controls away; typing and the window's keys do not.
        if (down && !pointer_.focused() && key != engine::KeyCode::F11 &&
            key != engine::KeyCode::F12)
          Input::SetLastDevice(engine::InputDevice::Keyboard);
        break;
      }
      // Typed characters arrive apart from the key events, with layout and shift already applied.
      case SDL_TEXTINPUT: pointer_.TypeText(e.text.text); break;
      case SDL_MOUSEMOTION: {
        const glm::vec2 p = ToScreen(e.motion.x, e.motion.y);
        Input::SetMousePosition(p);
        pointer_.Move(p);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const glm::vec2 p = ToScreen(e.button.x, e.button.y);
        // The position is set before the button, so a click is seen where it happened even without
        // a preceding move.
        Input::SetMousePosition(p);
        // Every button other than left and right, side buttons included, counts as 2.
        const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                           : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                 : 2;
        Input::SetMouseButton(button, down);
        // Buttons are also key codes; the sum relies on the codes after Mouse0 following in the
        // same order.
        Input::SetKey(
            static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Mouse0) + button), down);
        // Only the left button works the UI.
        if (button == 0) down ? (void)pointer_.Down(p) : pointer_.Up(p);
        break;
      }
      case SDL_MOUSEWHEEL: Input::AddScroll({e.wheel.preciseX, e.wheel.preciseY}); break;
      // Controller events, including plugging in and out, end up here.
      default: gamepads_->HandleEvent(e); break;
    }
  }

  FrontendOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GpuCache> cache_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<Gamepads> gamepads_;
  std::unique_ptr<AudioDevice> audio_;
  FontLibrary fonts_;
  UiPointer pointer_;
  FrameStats stats_;
  int width_ = 1, height_ = 1, windowW_ = 1, windowH_ = 1;
  // Matches neither 0 nor 1, so the first ApplySwapInterval always sets the interval.
  int swapInterval_ = -1;
  bool fullScreen_ = false, closed_ = false, screenshotWanted_ = false, vsyncMissing_ = false;
  bool prewarmed_ = false;
  Clock::time_point lastPump_, lastPresent_, born_ = Clock::now();
};

}  // namespace

// When Open fails, the half-built frontend is destroyed on return, which closes what it had
// opened.
std::unique_ptr<engine::Frontend> MakeFrontend(const FrontendOptions& options) {
  if (!HasDisplay()) {
    NoWindow("no display ($DISPLAY and $WAYLAND_DISPLAY are not set)");
    return nullptr;
  }
  auto frontend = std::make_unique<DesktopFrontend>(options);
  std::string why;
  if (!frontend->Open(&why)) {
    NoWindow(why);
    return nullptr;
  }
  return frontend;
}

}  // namespace desktop
