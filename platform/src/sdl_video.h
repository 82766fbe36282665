#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scaling.h"
#include "video_state.h"

// The window: opened, resized and closed with the video mode, the frame
// scaled into its surface (only the rows that changed), its title and icon,
// full screen.

namespace vpc::detail {

class SdlVideo {
 public:
  SdlVideo() = default;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // Starts SDL's video (SDL itself is started); without a window system a
  // program may still sound and keep time.
  void start();
  bool has_window() const { return window_ != nullptr; }
  // Where the last present put the frame in the window (empty before one).
  const Rect& frame_area() const { return rect_; }
  void mode_changed(int mode);
  // Input came: the pointer may have moved.
  void events_seen() { watch_.events_seen = true; }
  // Also presents a window's first frame at once, when the program first
  // waits after opening it, instead of at the next refresh.
  void settle();
  bool refresh_wanted() const;
  void refresh();
  // The window was exposed, resized or hidden: the next refresh presents it whole.
  void redraw() { dirty_ = true; }
  void toggle_fullscreen();
  // The whole keyboard to the window while it has the focus (or no longer);
  // update_keyboard_grab takes it once no modifier is held (after the events).
  void grab_keyboard(bool on);
  void update_keyboard_grab();
  // A point in the window's coordinates as a pixel of the mode's frame;
  // false while nothing has been presented.
  bool to_frame(int wx, int wy, int* fx, int* fy) const;
  // Sleeps until the window system has events for the process, a signal
  // comes or ms pass; true unless the time passed without either. Leaves
  // the events to the next pump. With controllers, whose events come
  // through descriptors of their own, a long wait is cut for a pump.
  bool wait_events(uint64_t ms, bool controllers);
  // The window goes with the process (see SdlBackend::shutdown).
  void forget_window() { window_ = nullptr; }

 private:
  static void default_size(int frame_w, int* w, int* h);
  void open_window(int frame_w);
  void present();
  void changed_rows(const IndexedFrame& f, int* first, int* end) const;
  void keep_shown(const IndexedFrame& f);
  void set_icon();

  std::string video_error_;  // why there can be no window, if so
  SDL_Window* window_ = nullptr;
  // The window system's connection where it is X11, for waits: -1 where not.
  int x_fd_ = -1;
  void* x_display_ = nullptr;
  int frame_w_px_ = 0, frame_h_px_ = 0;  // the frame last presented
  Rect rect_;
  int frame_w_ = 0;
  int surface_w_ = 0, surface_h_ = 0;
  bool dirty_ = true;
  bool presented_ = false;  // since the window opened
  bool cursor_hidden_ = false;
  bool keyboard_grab_ = false, keyboard_grabbed_ = false;
  uint64_t overlay_version_ = 0, title_version_ = 0;
  DisplayWatch watch_;
  SDL_Surface* staging_ = nullptr;
  // The frame as last presented, palette indices and palette.
  int shown_w_ = 0, shown_h_ = 0;
  uint32_t shown_lut_[256] = {};
  std::vector<uint8_t> shown_rows_;
  bool shown_pointer_ = false;
  int shown_px_ = 0, shown_py_ = 0;
};

}  // namespace vpc::detail
