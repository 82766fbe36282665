/*
 * Keeps one mouse driver state, g_mouse, between the input side and the program. The detail
 * functions store clamped positions and button changes; the public calls run pump() and then read
 * or clear what was stored. Pointer drawing reads the same state through pointer_shown, pointer_x
 * and pointer_y.
 */
#include "vpc/mouse.h"

#include <algorithm>

#include "mouse_state.h"
#include "vpc/lifecycle.h"
#include "vpc/video.h"

namespace vpc {
namespace detail {

const char* const kPointerShape[kPointerH] = {
    "X..........", "XX.........", "XWX........", "XWWX.......", "XWWWX......", "XWWWWX.....",
    "XWWWWWX....", "XWWWWWWX...", "XWWWWWWWX..", "XWWWWWWWWX.", "XWWWWWXXXXX", "XWWXWWX....",
    "XWX.XWWX...", "XX..XWWX...", "X....XWWX..", ".....XXX...",
};

namespace {
struct ButtonEvents {
  int presses = 0, releases = 0;
  int press_x = 0, press_y = 0, release_x = 0, release_y = 0;
};
struct MouseState {
  bool installed = true;
  bool used = false;
  int x = 0, y = 0;
  int buttons = 0;
  // Shown at 0, hidden below it. Starting at -1, one mouse_show reveals the pointer.
  int hide = -1;
  ButtonEvents ev[2];
} g_mouse;

// The driver's coordinate space: the mode's pixels; text mode as 640 x 200.
int range_w() {
  return screen_width() ? screen_width() : 640;
}
int range_h() {
  return screen_height() ? screen_height() : 200;
}
}  // namespace

bool mouse_installed() {
  return g_mouse.installed;
}
void set_mouse_installed(bool on) {
  g_mouse.installed = on;
}
bool mouse_in_use() {
  return g_mouse.used;
}

void mouse_moved(int x, int y) {
  // The largest coordinate is one less than the range: at a width of 640, x = 700 becomes 639.
  g_mouse.x = std::clamp(x, 0, range_w() - 1);
  g_mouse.y = std::clamp(y, 0, range_h() - 1);
}

bool mouse_button_held() {
  return g_mouse.buttons != 0;
}

void mouse_button(int button, bool down) {
  if (button < 0 || button > 1) return;
  int bit = 1 << button;
  // Counts changes, not reports: a repeated press or a release without a press leaves counters and
  // positions alone.
  if (bool(g_mouse.buttons & bit) == down) return;
  ButtonEvents& e = g_mouse.ev[button];
  if (down) {
    g_mouse.buttons |= bit;
    ++e.presses;
    e.press_x = g_mouse.x;
    e.press_y = g_mouse.y;
  } else {
    g_mouse.buttons &= ~bit;
    ++e.releases;
    e.release_x = g_mouse.x;
    e.release_y = g_mouse.y;
  }
}

bool pointer_shown() {
  return g_mouse.installed && g_mouse.hide == 0;
}
int pointer_x() {
  return g_mouse.x;
}
int pointer_y() {
  return g_mouse.y;
}

}  // namespace detail

using detail::g_mouse;

bool mouse_reset(int* buttons) {
  pump();
  if (!g_mouse.installed) return false;
  g_mouse.used = true;
  g_mouse.hide = -1;
  g_mouse.x = detail::range_w() / 2;
  g_mouse.y = detail::range_h() / 2;
  // Clears counts and positions but not g_mouse.buttons, so a button held across the reset still
  // counts its later release.
  for (auto& e : g_mouse.ev) e = {};
  if (buttons) *buttons = 2;
  return true;
}

void mouse_show() {
  // The counter stops at 0, so extra shows are not saved up; two hides from 0 give -2 and need two
  // shows.
  if (g_mouse.installed && g_mouse.hide < 0) ++g_mouse.hide;
  pump();
}

void mouse_hide() {
  if (g_mouse.installed) --g_mouse.hide;
  pump();
}

void mouse_position(int* x, int* y, int* buttons) {
  pump();
  if (x) *x = g_mouse.installed ? g_mouse.x : 0;
  if (y) *y = g_mouse.installed ? g_mouse.y : 0;
  if (buttons) *buttons = g_mouse.installed ? g_mouse.buttons : 0;
}

void mouse_set_position(int x, int y) {
  if (g_mouse.installed) detail::mouse_moved(x, y);
  pump();
}

namespace {
// Reading a count zeroes it but keeps the last position, so a second call gives count 0 with the
// same x and y. A button other than 0 or 1 yields zeros, yet the held-button mask is still
// returned.
int take(bool press, int button, int* count, int* x, int* y) {
  pump();
  int c = 0, px = 0, py = 0;
  if (g_mouse.installed && button >= 0 && button <= 1) {
    auto& e = g_mouse.ev[button];
    c = press ? e.presses : e.releases;
    px = press ? e.press_x : e.release_x;
    py = press ? e.press_y : e.release_y;
    (press ? e.presses : e.releases) = 0;
  }
  if (count) *count = c;
  if (x) *x = px;
  if (y) *y = py;
  return g_mouse.installed ? g_mouse.buttons : 0;
}
}  // namespace

int mouse_presses(int button, int* count, int* x, int* y) {
  return take(true, button, count, x, y);
}
int mouse_releases(int button, int* count, int* x, int* y) {
  return take(false, button, count, x, y);
}

}  // namespace vpc
