#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "backends.h"
#include "desktop_state.h"
#include "joystick_state.h"
#include "keyboard_state.h"
#include "mixer.h"
#include "mouse_state.h"
#include "scaling.h"
#include "sdl_keys.h"
#include "video_state.h"
#include "vpc/joystick.h"
#include "vpc/video.h"

namespace vpc::detail {

namespace {

// Sends stderr to /dev/null while it lives.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    if (null_fd >= 0) close(null_fd);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

// Device buffer: about 23 ms, low enough for effects to feel immediate.
constexpr int kAudioFrames = 1024;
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
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Our own scaling pass writes the window's pixels; the window system's own
    // framebuffer (shared memory on X11) beats a GL texture, which without a
    // GPU is a software rasteriser with threads of its own.
    if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Docks group windows by class; the user's own setting wins.
    const std::string cls = app().window_class.empty() ? app().id : app().window_class;
    setenv("SDL_VIDEO_X11_WMCLASS", cls.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", cls.c_str(), 0);
    SDL_SetHint(SDL_HINT_APP_NAME, app().title.c_str());
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
      *error = std::string("cannot start SDL: ") + SDL_GetError();
      return false;
    }
    // A program that only sounds or keeps time needs no window system; one
    // that sets a graphics mode without one is stopped there.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      video_error_ = std::string("cannot open a window (") + SDL_GetError() +
                     "); set VPC_HEADLESS=1 to run without one";
    } else {
      // Without a window system SDL falls back to drivers that show nothing;
      // only someone who asks for one by name gets it.
      const char* driver = SDL_GetCurrentVideoDriver();
      const std::string d = driver ? driver : "";
      if ((d == "offscreen" || d == "dummy" || d == "evdev") && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        video_error_ =
            "no window system to show a window on (DISPLAY is not usable); set VPC_HEADLESS=1 "
            "to run without one";
      }
    }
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
      watch_.events_seen = true;
    }
    pending_scan_ = 0;  // a key whose text never came (a dead key) makes no keystroke
  }

  // One sleeping call a wait: waking costs more than the sub-millisecond
  // lateness of rounding the deadline up.
  void wait_until(uint64_t t) override {
    const uint64_t now = now_us();
    if (t <= now) return;
    const uint64_t left = t - now;
    if (window_) {
      const uint64_t ms = std::min<uint64_t>((left + 999) / 1000, INT32_MAX);
      SDL_WaitEventTimeout(nullptr, int(ms));  // an event: handled by the caller at once
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(left));
    }
  }

  bool sleeps_until_needed() const override { return true; }
  bool input_wakes_waits() const override { return window_ != nullptr; }
  void settle() override {
    if (window_) watch_.settle();
  }
  bool refresh_wanted() const override {
    return window_ &&
           (dirty_ || watch_.may_change() || overlays_shown() ||
            overlay_version() != overlay_version_ || title_version() != title_version_);
  }

  void refresh() override {
    if (!window_) return;
    const bool hide = pointer_shown() || app().hide_desktop_pointer;
    if (hide != cursor_hidden_) {
      SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
      cursor_hidden_ = hide;
    }
    if (title_version() != title_version_) {
      title_version_ = title_version();
      SDL_SetWindowTitle(window_, current_title().c_str());
    }
    const bool changed = watch_.take_change();
    if (changed || dirty_ || overlay_version() != overlay_version_) present();
  }

  void mode_changed(int mode) override {
    if (mode != kModeText && !video_error_.empty()) {
      std::fprintf(stderr, "vpc: %s\n", video_error_.c_str());
      std::exit(kSetupErrorExit);
    }
    if (mode != kModeText) {
      const int w = mode == kMode640x16 ? 640 : 320;
      if (!window_) {
        open_window(w);
      } else if (w != frame_w_) {
        if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
          int ww, wh;
          default_size(w, &ww, &wh);
          SDL_SetWindowSize(window_, ww, wh);
        }
      }
      frame_w_ = w;
      dirty_ = true;
    } else if (window_) {
      SDL_DestroyWindow(window_);
      window_ = nullptr;
      frame_w_ = 0;
    }
  }

  bool open_audio() override {
    // Without a sound card the sound libraries report their search on stderr;
    // the program only needs to know there is no device.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kAudioFrames;
    want.callback = &SdlBackend::audio_callback;
    want.userdata = this;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audio_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    SDL_PauseAudioDevice(audio_, 0);
    return true;
  }

  void lock_audio() override {
    if (audio_) SDL_LockAudioDevice(audio_);
  }
  void unlock_audio() override {
    if (audio_) SDL_UnlockAudioDevice(audio_);
  }

  void speaker(uint32_t divisor) override {
    lock_audio();
    speaker_.change(mixer(), now_us(), divisor);
    unlock_audio();
  }

  void shutdown() override {
    if (audio_) {
      SDL_CloseAudioDevice(audio_);
      audio_ = 0;
    }
    if (controller_) {
      SDL_GameControllerClose(controller_);
      controller_ = nullptr;
    }
    // The window and the display connection go with the process: tearing
    // them down while the window system is still closing the window can end
    // in an X protocol error that turns the exit code into 1.
    window_ = nullptr;
  }

 private:
  Settings s_;
  std::string video_error_;  // why there can be no window, if so
  std::chrono::steady_clock::time_point start_;
  SDL_Window* window_ = nullptr;
  SDL_AudioDeviceID audio_ = 0;
  SDL_GameController* controller_ = nullptr;
  SpeakerQueue speaker_;  // guarded by the audio device lock
  int frame_w_px_ = 0, frame_h_px_ = 0;  // the frame last presented
  Rect rect_;
  int frame_w_ = 0;
  int surface_w_ = 0, surface_h_ = 0;
  bool dirty_ = true;
  bool cursor_hidden_ = false;
  uint64_t overlay_version_ = 0, title_version_ = 0;
  bool from_poll_ = false;
  DisplayWatch watch_;
  uint64_t last_events_ = 0;
  uint8_t pending_scan_ = 0;
  bool swallow_text_ = false;
  int stick_[2] = {kJoyRest, kJoyRest};
  SDL_Surface* staging_ = nullptr;
  // The frame as last presented, palette indices and palette.
  int shown_w_ = 0, shown_h_ = 0;
  uint32_t shown_lut_[256] = {};
  std::vector<uint8_t> shown_rows_;
  bool shown_pointer_ = false;
  int shown_px_ = 0, shown_py_ = 0;

  static void default_size(int frame_w, int* w, int* h) {
    const int uw = frame_w, uh = frame_w * 3 / 4;
    int steps = frame_w == 320 ? 3 : 1;
    SDL_DisplayMode dm;
    if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.w > 0 && dm.h > 0) {
      steps = std::min(dm.w * 8 / 10 / uw, dm.h * 8 / 10 / uh);
      steps = std::clamp(steps, 1, frame_w == 320 ? 4 : 2);
    }
    // The player's own scale counts in steps of 320 x 240; 640 x 480 takes half as many.
    if (const int scale = app().window.scale; scale > 0)
      steps = frame_w == 320 ? scale : std::max(1, scale / 2);
    *w = uw * steps;
    *h = uh * steps;
  }

  void open_window(int frame_w) {
    int w, h;
    default_size(frame_w, &w, &h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (window_fullscreen()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(current_title().c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
      std::fprintf(stderr, "vpc: cannot open a window: %s\n", SDL_GetError());
      return;
    }
    title_version_ = title_version();
    set_icon();
    SDL_SetWindowMinimumSize(window_, 320, 240);
    cursor_hidden_ = false;
    SDL_ShowCursor(SDL_ENABLE);
  }

  void present() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    IndexedFrame f;
    if (!surface || !indexed_frame(f)) return;
    frame_w_px_ = f.width;
    frame_h_px_ = f.height;
    const bool direct = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF0000 &&
                        surface->format->Gmask == 0xFF00 && surface->format->Bmask == 0xFF;
    SDL_Surface* target = surface;
    if (!direct) {
      if (!staging_ || staging_->w != surface->w || staging_->h != surface->h) {
        if (staging_) SDL_FreeSurface(staging_);
        staging_ =
            SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
        if (!staging_) return;
      }
      target = staging_;
    }
    // Overlays are drawn over the whole frame: with one shown or just gone,
    // every row is sent again.
    const bool whole = dirty_ || !direct || surface->w != surface_w_ || surface->h != surface_h_ ||
                       overlays_shown() || overlay_version() != overlay_version_;
    if (whole) {
      SDL_FillRect(target, nullptr, 0);
      surface_w_ = surface->w;
      surface_h_ = surface->h;
    }
    rect_ = frame_rect(f.width, f.height, surface->w, surface->h);
    // Only the frame rows that differ from the last present are scaled and
    // sent; a frame equal to the last sends nothing.
    int first = 0, end = f.height;
    if (!whole) changed_rows(f, &first, &end);
    keep_shown(f);
    dirty_ = false;
    if (first >= end) return;
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    const RowSpan span = scale_indexed_rows(f, static_cast<uint32_t*>(target->pixels),
                                            target->pitch / 4, rect_, first, end);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    draw_overlays(static_cast<uint32_t*>(target->pixels), target->pitch / 4, rect_, f.width,
                  f.height);
    overlay_version_ = overlay_version();
    if (!direct) SDL_BlitSurface(staging_, nullptr, surface, nullptr);
    if (whole) {
      SDL_UpdateWindowSurface(window_);
    } else if (span.h > 0) {
      const SDL_Rect rows{rect_.x, rect_.y + span.y, rect_.w, span.h};
      SDL_UpdateWindowSurfaceRects(window_, &rows, 1);
    }
  }

  // The frame rows [*first, *end) that differ from the last present's.
  void changed_rows(const IndexedFrame& f, int* first, int* end) const {
    if (f.width != shown_w_ || f.height != shown_h_ || std::memcmp(f.lut, shown_lut_, sizeof f.lut))
      return;  // all of them
    int lo = f.height, hi = 0;
    auto mark = [&](int a, int b) {
      lo = std::min(lo, std::max(a, 0));
      hi = std::max(hi, std::min(b, f.height));
    };
    for (int y = 0; y < f.height; ++y)
      if (std::memcmp(f.rows + size_t(y) * f.stride, shown_rows_.data() + size_t(y) * f.width,
                      size_t(f.width)) != 0)
        mark(y, y + 1);
    if (f.pointer != shown_pointer_ || f.pointer_x != shown_px_ || f.pointer_y != shown_py_) {
      if (shown_pointer_) mark(shown_py_, shown_py_ + kPointerH);
      if (f.pointer) mark(f.pointer_y, f.pointer_y + kPointerH);
    }
    *first = lo;
    *end = std::max(lo, hi);
  }

  void keep_shown(const IndexedFrame& f) {
    shown_w_ = f.width;
    shown_h_ = f.height;
    std::memcpy(shown_lut_, f.lut, sizeof f.lut);
    shown_rows_.resize(size_t(f.width) * f.height);
    for (int y = 0; y < f.height; ++y)
      std::memcpy(shown_rows_.data() + size_t(y) * f.width, f.rows + size_t(y) * f.stride,
                  size_t(f.width));
    shown_pointer_ = f.pointer;
    shown_px_ = f.pointer_x;
    shown_py_ = f.pointer_y;
  }

  void toggle_fullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    fullscreen_changed(!full);
    dirty_ = true;
  }

  void set_icon() {
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    if (app().icon_png.empty() || !decode_png(app().icon_png, &w, &h, &argb)) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), w, h, 32, w * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }

  void pointer_to_mode(int wx, int wy) {
    if (!window_ || !frame_w_px_) return;
    int ww, wh;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Window points to surface pixels (they differ on HiDPI screens).
    int px = ww > 0 ? int(int64_t(wx) * surface_w_ / ww) : wx;
    int py = wh > 0 ? int(int64_t(wy) * surface_h_ / wh) : wy;
    int fx, fy;
    window_to_frame(rect_, frame_w_px_, frame_h_px_, px, py, &fx, &fy);
    mouse_moved(fx, fy);
  }

  Modifiers sdl_modifiers() const {
    SDL_Keymod m = SDL_GetModState();
    // Right Alt stays out: it is AltGr, which types characters.
    return {(m & KMOD_SHIFT) != 0, (m & KMOD_CTRL) != 0, (m & KMOD_LALT) != 0};
  }

  void key_pressed(const SDL_KeyboardEvent& k) {
    pending_scan_ = 0;
    swallow_text_ = false;
    // An Alt held since before the program stopped capturing the keys (fire
    // held into the name entry) does not make Alt+Enter.
    if (k.keysym.sym == SDLK_RETURN && (k.keysym.mod & KMOD_ALT) &&
        hotkey_modifiers({false, false, true}).alt) {
      if (!k.repeat) toggle_fullscreen();
      swallow_text_ = true;
      return;
    }
    if (k.keysym.scancode == SDL_SCANCODE_PAUSE || k.keysym.scancode == SDL_SCANCODE_F12) {
      if (!k.repeat) k.keysym.scancode == SDL_SCANCODE_PAUSE ? pause_key() : take_screenshot();
      swallow_text_ = true;
      return;
    }
    if (key_taken_by_pause()) {
      if (const KeyDef* key = pc_key(k.keysym.scancode)) key_ended_pause(key->scan);
      swallow_text_ = true;
      return;
    }
    const KeyDef* key = pc_key(k.keysym.scancode);
    if (!key) return;
    key_held_only(key->scan, true);
    const bool num = (SDL_GetModState() & KMOD_NUM) != 0;
    set_num_lock(num);
    if (key->kind == KeyKind::Modifier) return;
    const Modifiers held = sdl_modifiers();
    const Modifiers mods = bios_modifiers(held);
    // With Ctrl or Alt held the window sends no character of its own.
    const bool text =
        (key->kind == KeyKind::Char || (key->kind == KeyKind::Keypad && num != mods.shift)) &&
        !held.ctrl && !held.alt;
    if (text) {
      pending_scan_ = key->scan;  // the character comes with the text event
      return;
    }
    if (auto ks = translate(*key, mods, num)) push_keystroke(*ks);
    swallow_text_ = true;
  }

  void text_typed(const char* utf8) {
    if (swallow_text_) {
      swallow_text_ = false;
      return;
    }
    std::string_view s(utf8);
    size_t pos = 0;
    while (pos < s.size()) {
      uint8_t c = next_cp437(s, &pos);
      if (!c) continue;
      uint8_t scan = pending_scan_;
      if (!scan) {
        bool shift;
        const KeyDef* k = c < 128 ? key_for_char(char(c), &shift) : nullptr;
        scan = k ? k->scan : 0;
      }
      push_keystroke({c, scan});
      pending_scan_ = 0;
    }
  }

  void update_joystick() {
    if (!controller_) return;
    auto button = [&](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(controller_, b) != 0;
    };
    int x = stick_[0], y = stick_[1];
    if (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) x = 0;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) x = 255;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_UP)) y = 0;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) y = 255;
    set_joy_axis(0, x);
    set_joy_axis(1, y);
    set_joy_button(0, button(SDL_CONTROLLER_BUTTON_A) || button(SDL_CONTROLLER_BUTTON_X));
    set_joy_button(1, button(SDL_CONTROLLER_BUTTON_B) || button(SDL_CONTROLLER_BUTTON_Y));
  }

  void open_controller() {
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
      if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    stick_[0] = stick_[1] = kJoyRest;
    set_joy_present(controller_ != nullptr);
    update_joystick();
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        request_quit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            request_quit();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            release_all_keys();  // keys released elsewhere must not stay held
            mouse_button(0, false);
            mouse_button(1, false);
            focus_changed(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focus_changed(true);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            focus_changed(false);
            dirty_ = true;
            break;
          default:
            dirty_ = true;
            break;
        }
        break;
      case SDL_KEYDOWN:
        key_pressed(e.key);
        break;
      case SDL_KEYUP:
        if (const KeyDef* key = pc_key(e.key.keysym.scancode)) key_held_only(key->scan, false);
        break;
      case SDL_TEXTINPUT:
        text_typed(e.text.text);
        break;
      case SDL_MOUSEMOTION:
        pointer_to_mode(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        pointer_to_mode(e.button.x, e.button.y);
        if (e.button.button == SDL_BUTTON_LEFT) mouse_button(0, e.type == SDL_MOUSEBUTTONDOWN);
        if (e.button.button == SDL_BUTTON_RIGHT) mouse_button(1, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        if (!controller_) open_controller();
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (controller_ &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
          SDL_GameControllerClose(controller_);
          controller_ = nullptr;
          open_controller();
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
          stick_[0] = (int(e.caxis.value) + 32768) >> 8;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
          stick_[1] = (int(e.caxis.value) + 32768) >> 8;
        update_joystick();
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        update_joystick();
        break;
      default:
        break;
    }
  }

  static void audio_callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlBackend*>(user);
    self->speaker_.fill(mixer(), reinterpret_cast<int16_t*>(stream), size_t(len) / 2,
                        self->now_us());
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
