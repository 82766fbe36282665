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
#include "pad_state.h"
#include "recording.h"
#include "sdl_keys.h"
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
    set_mouse_installed(s_.mouse);
    set_joy_present(false);
    replay_ = s_.replay_events;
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
    // One pump, then the queue: SDL_PollEvent would pump again for every
    // event taken, each pump reading the window system and the hot-plug
    // descriptors.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      handle(e);
      video_.events_seen();
    }
    input_.events_done();
    while (next_replay_ < replay_.size() && replay_[next_replay_].at_us <= now) {
      const ScriptEvent& r = replay_[next_replay_++];
      if (!apply_input(r) && r.kind == ScriptEvent::Close) request_quit();
    }
    pad_step(now);
    video_.update_keyboard_grab();
  }

  // While the controller's stick moves the pointer, its steps wake the waits;
  // so do a replay's events.
  uint64_t next_event_us() override {
    const uint64_t replay = next_replay_ < replay_.size() ? replay_[next_replay_].at_us : kNever;
    return std::min(replay, pad_next_step_us(now_us()));
  }

  // One sleeping call a wait: waking costs more than the sub-millisecond
  // lateness of rounding the deadline up.
  void wait_until(uint64_t t) override { wait(t, false); }
  // Only a page waiting for input closes a quiet sound device: in play the
  // next effect is never far, and a device opened again starts it later.
  void wait_for_input_until(uint64_t t) override { wait(t, true); }

  bool sleeps_until_needed() const override { return true; }
  bool input_wakes_waits() const override { return video_.has_window(); }
  void settle() override { video_.settle(); }
  bool refresh_wanted() const override { return video_.refresh_wanted(); }
  void refresh() override { video_.refresh(); }
  void mode_changed(int mode) override { video_.mode_changed(mode); }
  void grab_keyboard(bool on) override { video_.grab_keyboard(on); }

  bool shown_size(int, int, int* w, int* h) override {
    if (!video_.has_window() || video_.frame_area().w <= 0) return false;
    *w = video_.frame_area().w;
    *h = video_.frame_area().h;
    return true;
  }

  // Started only for a program that reads the game port: the controllers'
  // start-up (udev) delays every program's first frame, and their
  // descriptors need a pump now and then in every long wait.
  void joystick_wanted() override {
    if (controllers_) return;
    controllers_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) input_.open_controller();  // none is fine
  }

  bool open_audio() override { return audio_.open(); }
  void sound_starts() override { audio_.wake(); }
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
  bool controllers_ = false;
  uint64_t last_events_ = 0;
  SdlVideo video_;
  SdlInput input_{video_};
  SdlAudio audio_{*this};
  std::vector<ScriptEvent> replay_;
  size_t next_replay_ = 0;
  int recorded_x_ = -1, recorded_y_ = -1;

  void record_now(ScriptEvent e) { record(e, now_us()); }

  // The player's input as a script's events, for a recording.
  void record_input(const SDL_Event& e) {
    ScriptEvent r;
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat) return;
        const SDL_Scancode sc = e.key.keysym.scancode;
        const KeyDef* key = pc_key(sc);
        // The keys the platform keeps for itself go as "key NAME", at their press.
        const bool volume = key && volume_keys_on() && (key->scan == 61 || key->scan == 62);
        if (sc == SDL_SCANCODE_PAUSE || sc == SDL_SCANCODE_F12 || volume) {
          if (e.type == SDL_KEYUP) return;
          r.kind = ScriptEvent::DesktopKey;
          r.name = sc == SDL_SCANCODE_PAUSE ? "Pause" : sc == SDL_SCANCODE_F12 ? "F12" : key->name;
        } else if (key) {
          r.kind = e.type == SDL_KEYDOWN ? ScriptEvent::KeyDown : ScriptEvent::KeyUp;
          r.key = key;
        } else {
          return;
        }
        return record_now(r);
      }
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (pointer_x() != recorded_x_ || pointer_y() != recorded_y_) {
          recorded_x_ = pointer_x();
          recorded_y_ = pointer_y();
          r.kind = ScriptEvent::MouseMove;
          r.a = recorded_x_;
          r.b = recorded_y_;
          record_now(r);
        }
        if (e.type == SDL_MOUSEMOTION ||
            (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT))
          return;
        r.kind = e.type == SDL_MOUSEBUTTONDOWN ? ScriptEvent::MouseDown : ScriptEvent::MouseUp;
        r.a = e.button.button == SDL_BUTTON_LEFT ? 0 : 1;
        return record_now(r);
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button >= kPadButtons) return;
        r.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? ScriptEvent::PadDown : ScriptEvent::PadUp;
        r.a = e.cbutton.button;
        return record_now(r);
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis >= kPadAxes) return;
        r.kind = ScriptEvent::PadAxisMove;
        r.a = e.caxis.axis;
        r.b = e.caxis.value;
        return record_now(r);
      default:
        return;
    }
  }

  void focus(bool gained) {
    if (s_.replay) return;  // the recording's focus stands
    if (!gained) input_.focus_lost();
    focus_changed(gained);
    ScriptEvent r;
    r.kind = ScriptEvent::Focus;
    r.a = gained;
    record_now(r);
  }

  void wait(uint64_t t, bool may_close_audio) {
    for (;;) {
      const uint64_t now = now_us();
      if (t <= now) return;
      const uint64_t until = may_close_audio ? std::min(t, audio_.close_if_quiet(now)) : t;
      if (until <= now) continue;
      const uint64_t left = until - now;
      if (!video_.has_window()) {
        std::this_thread::sleep_for(std::chrono::microseconds(left));
        continue;
      }
      if (video_.wait_events(std::min<uint64_t>((left + 999) / 1000, INT32_MAX), controllers_))
        return;
    }
  }

  void handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) return request_quit();
    if (e.type != SDL_WINDOWEVENT) {
      if (s_.replay) return;  // the recording plays instead
      input_.handle(e);
      if (recording()) record_input(e);
      return;
    }
    switch (e.window.event) {
      case SDL_WINDOWEVENT_CLOSE:
        if (recording()) record_now(ScriptEvent{});
        request_quit();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        focus(false);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        focus(true);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        if (!s_.replay) focus_changed(false);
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
