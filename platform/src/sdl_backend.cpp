// The window machine: SDL's events drive the program's flow; the window
// (sdl_video), its input (sdl_input) and the sound card (sdl_audio) are its
// parts.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "backends.h"
#include "desktop_state.h"
#include "joystick_state.h"
#include "mouse_state.h"
#include "sdl_audio.h"
#include "sdl_input.h"
#include "sdl_video.h"

namespace vpc::detail {

namespace {

// A bare poll looks at the window's events at most this often.
constexpr uint64_t kPollIntervalUs = 1000;

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(const Settings& s) : s_(s) {}

  bool setup(std::string* error) {
    // The clock runs through the window system's start-up, so its refresh
    // ticks are already counting when the window opens: the first frame
    // waits for the rest of a period, not for a whole one after the window.
    start_ = std::chrono::steady_clock::now();
    avoid_bus_autolaunch();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, app().title.c_str());
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
      *error = std::string("cannot start SDL: ") + SDL_GetError();
      return false;
    }
    video_.start();
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // no controllers is fine
    set_mouse_installed(s_.mouse);
    set_joy_present(false);
    return true;
  }

  ~SdlBackend() override { shutdown(); }

  // With no session bus announced, the message-bus library that the video
  // start-up asks for input-method and screen-saver services forks a helper
  // to start a bus of its own (tens of milliseconds, and a daemon that may
  // outlive the program). No bus means no such services: say so.
  static void avoid_bus_autolaunch() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vpc-no-session-bus", 0);
  }

  bool is_headless() const override { return false; }

  uint64_t now_us() override {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start_)
                        .count());
  }

  void poll_step() override { from_poll_ = true; }

  void handle_events(uint64_t now) override {
    if (from_poll_ && now - last_events_ < kPollIntervalUs) {
      from_poll_ = false;
      return;
    }
    from_poll_ = false;
    last_events_ = now;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      handle(e);
      video_.events_seen();
    }
    input_.events_done();
    video_.update_keyboard_grab();
  }

  // One sleeping call a wait: waking costs more than the sub-millisecond
  // lateness of rounding the deadline up.
  void wait_until(uint64_t t) override {
    const uint64_t now = now_us();
    if (t <= now) return;
    const uint64_t left = t - now;
    if (video_.has_window()) {
      const uint64_t ms = std::min<uint64_t>((left + 999) / 1000, INT32_MAX);
      SDL_WaitEventTimeout(nullptr, int(ms));  // an event: handled by the caller at once
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(left));
    }
  }

  bool sleeps_until_needed() const override { return true; }
  bool input_wakes_waits() const override { return video_.has_window(); }
  void settle() override { video_.settle(); }
  bool refresh_wanted() const override { return video_.refresh_wanted(); }
  void refresh() override { video_.refresh(); }
  void mode_changed(int mode) override { video_.mode_changed(mode); }
  void grab_keyboard(bool on) override { video_.grab_keyboard(on); }

  bool open_audio() override { return audio_.open(); }
  void lock_audio() override { audio_.lock(); }
  void unlock_audio() override { audio_.unlock(); }
  void speaker(uint32_t divisor) override { audio_.speaker(divisor); }

  void shutdown() override {
    audio_.close();
    input_.close();
    // The window and the display connection go with the process: tearing
    // them down while the window system is still closing the window can end
    // in an X protocol error that turns the exit code into 1.
    video_.forget_window();
  }

 private:
  Settings s_;
  std::chrono::steady_clock::time_point start_;
  bool from_poll_ = false;
  uint64_t last_events_ = 0;
  SdlVideo video_;
  SdlInput input_{video_};
  SdlAudio audio_{*this};

  void handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) return request_quit();
    if (e.type != SDL_WINDOWEVENT) return input_.handle(e);
    switch (e.window.event) {
      case SDL_WINDOWEVENT_CLOSE:
        request_quit();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        input_.focus_lost();
        focus_changed(false);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        focus_changed(true);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        focus_changed(false);
        video_.redraw();
        break;
      default:
        video_.redraw();
        break;
    }
  }
};

}  // namespace

std::unique_ptr<Backend> make_sdl_backend(const char* title, const Settings& s,
                                          std::string* error) {
  app_default_name(title);  // unless the program named itself with set_app
  auto b = std::make_unique<SdlBackend>(s);
  if (!b->setup(error)) return nullptr;
  return b;
}

}  // namespace vpc::detail
