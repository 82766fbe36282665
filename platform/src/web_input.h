#pragma once
#include <emscripten/html5.h>

#include <array>
#include <cstdint>
#include <deque>

#include "key_table.h"
#include "vpc/pad.h"

// The page's keyboard, mouse and gamepad as the PC's keyboard, mouse and game
// port. The page reports while the program sleeps; what it reported is
// applied in the program's own flow (apply_due), as its callbacks must not
// touch the program's state.

namespace vpc::detail {

class WebInput {
 public:
  // Listens to the page; the latest one made gets what it reports.
  WebInput();
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // Applies what the page reported, as far as it is due by now; true when
  // anything was.
  bool apply_due(uint64_t now);
  // When the next report held back falls due or the gamepad is to be read.
  uint64_t next_due() const;
  // The frame the canvas shows, which the page's mouse points into.
  void frame_shown(int w, int h) {
    shown_w_ = w;
    shown_h_ = h;
  }
  // An on-screen touch key of the page (a scan code).
  void touch_key(int scan, bool down);
  // A character from the page's text field (a phone's own keyboard).
  void typed(char32_t cp);

 private:
  // What the page reported.
  struct Input {
    enum Kind { KeyDown, KeyUp, Text, Move, Button, Blur, Focus, Pause } kind;
    const KeyDef* key = nullptr;
    uint8_t ch = 0;
    bool ctrl = false, alt = false, repeat = false;
    int x = 0, y = 0, button = 0;
    bool down = false;
    bool moved = false;  // the page's mouse is somewhere new
  };

  void push(const Input& in);
  uint64_t release_due(const Input& in) const;
  void apply(const Input& in);
  bool poll_gamepad(uint64_t now);
  uint64_t next_pad_poll() const;
  static EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void*);
  static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void*);
  static EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void*);
  static EM_BOOL on_focus(int, const EmscriptenFocusEvent*, void*);
  static EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void*);

  std::deque<Input> inputs_;
  uint64_t down_at_[128] = {};
  uint64_t button_down_at_[2] = {};
  int shown_w_ = 0, shown_h_ = 0;
  int mouse_x_ = -1, mouse_y_ = -1;  // where the page's mouse last moved to
  uint64_t last_pad_us_ = 0;
  bool pad_polled_ = false;
  bool pad_seen_ = false;
  bool focused_ = true;  // as the desktop layer was last told
  std::array<bool, 17> pad_buttons_{};  // the standard mapping's buttons as last read
  std::array<int, kPadAxes> pad_axes_{};
};

}  // namespace vpc::detail
