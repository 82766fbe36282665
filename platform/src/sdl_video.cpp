#include "sdl_video.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "desktop_state.h"
#include "mouse_state.h"
#include "settings.h"
#include "vpc/video.h"

namespace vpc::detail {

namespace {

// The Wayland client library needs WAYLAND_SOCKET, an absolute WAYLAND_DISPLAY
// or an absolute XDG_RUNTIME_DIR; without them it writes an error line of its
// own on stderr, and SDL then tries the next driver all the same.
bool wayland_reachable() {
  const char* socket = std::getenv("WAYLAND_SOCKET");
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return (socket && *socket) || (display && display[0] == '/') || (runtime && runtime[0] == '/');
}

// The drivers SDL would try, the user's or all it has, less a Wayland it
// cannot reach; empty when that changes nothing or leaves none.
std::string drivers_without_unreachable_wayland() {
  if (wayland_reachable()) return "";
  std::vector<std::string> names;
  if (const char* wanted = SDL_getenv("SDL_VIDEODRIVER"); wanted && *wanted) {
    std::string list = wanted;
    for (size_t at = 0; at <= list.size();) {
      const size_t comma = std::min(list.find(',', at), list.size());
      names.push_back(list.substr(at, comma - at));
      at = comma + 1;
    }
  } else {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) names.push_back(SDL_GetVideoDriver(i));
  }
  std::string kept;
  bool dropped = false;
  for (const std::string& name : names) {
    if (SDL_strcasecmp(name.c_str(), "wayland") == 0) {
      dropped = true;
    } else if (!name.empty()) {
      kept += (kept.empty() ? "" : ",") + name;
    }
  }
  return dropped ? kept : "";
}

}  // namespace

void SdlVideo::start() {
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
  const std::string drivers = drivers_without_unreachable_wayland();
  if (!drivers.empty())
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  // A program that sets a graphics mode without a window system is stopped there.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    video_error_ = std::string("cannot open a window (") + SDL_GetError() +
                   "); set VPC_HEADLESS=1 to run without one";
    return;
  }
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

void SdlVideo::settle() {
  if (!window_) return;
  watch_.settle();
  if (!presented_) refresh();
}

bool SdlVideo::refresh_wanted() const {
  return window_ && (dirty_ || watch_.may_change() || overlays_shown() ||
                     overlay_version() != overlay_version_ || title_version() != title_version_);
}

void SdlVideo::refresh() {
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

void SdlVideo::mode_changed(int mode) {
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
    x_fd_ = -1;
    x_display_ = nullptr;
    frame_w_ = 0;
  }
}

void SdlVideo::default_size(int frame_w, int* w, int* h) {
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

void SdlVideo::open_window(int frame_w) {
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
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
    x_display_ = info.info.x11.display;
    x_fd_ = ConnectionNumber(info.info.x11.display);
  }
  title_version_ = title_version();
  set_icon();
  SDL_SetWindowMinimumSize(window_, 320, 240);
  keyboard_grabbed_ = false;
  update_keyboard_grab();
  cursor_hidden_ = false;
  presented_ = false;
  SDL_ShowCursor(SDL_ENABLE);
}

void SdlVideo::grab_keyboard(bool on) {
  keyboard_grab_ = on;
  if (on) {
    update_keyboard_grab();
  } else if (keyboard_grabbed_) {
    keyboard_grabbed_ = false;
    if (window_) SDL_SetWindowKeyboardGrab(window_, SDL_FALSE);
  }
}

void SdlVideo::update_keyboard_grab() {
  // Taken only while no modifier is down: the Alt of an Alt+Tab begun in a
  // pause ends the pause, and its Tab must still reach the desktop. SDL holds
  // the grab only while the window has the focus.
  constexpr SDL_Keymod kModifiers = SDL_Keymod(KMOD_CTRL | KMOD_SHIFT | KMOD_ALT | KMOD_GUI);
  if (!keyboard_grab_ || keyboard_grabbed_ || !window_ || (SDL_GetModState() & kModifiers)) return;
  keyboard_grabbed_ = true;
  SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
}

void SdlVideo::present() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  IndexedFrame f;
  if (!surface || !indexed_frame(f)) return;
  frame_w_px_ = f.width;
  frame_h_px_ = f.height;
  presented_ = true;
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
void SdlVideo::changed_rows(const IndexedFrame& f, int* first, int* end) const {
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

void SdlVideo::keep_shown(const IndexedFrame& f) {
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

void SdlVideo::toggle_fullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  fullscreen_changed(!full);
  dirty_ = true;
}

void SdlVideo::set_icon() {
  int w = 0, h = 0;
  std::vector<uint32_t> argb;
  if (app().icon_png.empty() || !decode_png(app().icon_png, &w, &h, &argb)) return;
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

bool SdlVideo::to_frame(int wx, int wy, int* fx, int* fy) const {
  if (!window_ || !frame_w_px_) return false;
  int ww, wh;
  SDL_GetWindowSize(window_, &ww, &wh);
  // Window points to surface pixels (they differ on HiDPI screens).
  int px = ww > 0 ? int(int64_t(wx) * surface_w_ / ww) : wx;
  int py = wh > 0 ? int(int64_t(wy) * surface_h_ / wh) : wy;
  window_to_frame(rect_, frame_w_px_, frame_h_px_, px, py, fx, fy);
  return true;
}

bool SdlVideo::wait_events(uint64_t ms, bool controllers) {
  // SDL's own wait pumps the events on entry and again on waking, and a
  // signal does not end it; a poll of the connection does neither.
  if (x_fd_ < 0) return SDL_WaitEventTimeout(nullptr, int(std::min<uint64_t>(ms, INT32_MAX))) == 1;
  // Events read while drawing (a present waits for the server's reply) are
  // queued inside the library already: the connection shows nothing new.
  using EventsQueued = int (*)(Display*, int);
  static const auto queued = reinterpret_cast<EventsQueued>(dlsym(RTLD_DEFAULT, "XEventsQueued"));
  if (!queued || queued(static_cast<Display*>(x_display_), QueuedAlready) > 0) return true;
  // As SDL's own wait cuts it, for controllers' hot-plugging; a controller
  // plugged in is read only when SDL pumps, so then a wait wakes every frame
  // and a button pressed on a still page is seen at once.
  constexpr uint64_t kPeriodicPumpMs = 3000;
  constexpr uint64_t kControllerPollMs = 16;
  const uint64_t cap = !controllers            ? ms
                       : SDL_NumJoysticks() > 0 ? kControllerPollMs
                                                : kPeriodicPumpMs;
  const bool cut = ms > cap;
  pollfd p{x_fd_, POLLIN, 0};
  return poll(&p, 1, int(std::min<uint64_t>(cut ? cap : ms, INT32_MAX))) != 0 || cut;
}

}  // namespace vpc::detail
