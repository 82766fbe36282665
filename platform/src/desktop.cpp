/*
 * Keeps one shared record of the window's focus, pause, mute, keyboard grab, title and notice,
 * read and changed by the backends and the program. Focus changes, the Pause key and the program's
 * permission lead to set_paused, which then brings mute and grab into line. While the pause lasts,
 * hold_while_paused keeps its caller in a loop of events and refreshes. Changes to the overlays
 * raise a version count, and draw_overlays paints them from the same record.
 */
#include "vpc/desktop.h"

#include <algorithm>
#include <string>

#include "desktop_state.h"
#include "machine.h"
#include "mixer.h"
#include "overlay_font.h"
#include "pad_state.h"

namespace vpc {
namespace detail {

namespace {

constexpr uint64_t kNoticeUs = 1'000'000;
constexpr const char* kPausedMark = "PAUSED";

struct DesktopState {
  AppState app;
  bool title_set = false;
  bool fullscreen = false;
  bool focused = true;
  bool allowed = false;
  bool paused = false;
  // True while hold_while_paused is in its loop, so that a nested call made from event handling or
  // a refresh returns at once.
  bool holding = false;
  // The value last given to the mixer; update_mute takes the audio lock just when it differs.
  bool muted = false;
  bool screenshot_as_shown = false;
  bool grab = false;     // the program asks for the keyboard
  bool grabbed = false;  // the backend was told to take it
  std::string notice;
  uint64_t notice_until = 0;
  uint64_t version = 0;
};

// Made before main, so destroyed only after the exit's teardown (an atexit
// step registered later) has drawn its last frames.
DesktopState g_state;

DesktopState& state() {
  return g_state;
}

// Lost focus or a pause is enough on its own to mute, so ending a pause without focus leaves the
// sound off.
void update_mute() {
  DesktopState& s = state();
  const bool mute = !s.focused || s.paused;
  if (mute == s.muted) return;
  s.muted = mute;
  Backend& b = backend();
  b.lock_audio();
  mixer().set_muted(mute);
  b.unlock_audio();
}

// A paused game gives the keyboard back: the player may be on the way out.
void update_grab() {
  DesktopState& s = state();
  // The program's wish stays in `grab` during a pause, so the keyboard is taken again afterwards
  // without a new request.
  const bool grab = s.grab && !s.paused;
  if (grab == s.grabbed) return;
  s.grabbed = grab;
  backend().grab_keyboard(grab);
}

// `paused` must be stored before the two updates, since both read it.
void set_paused(bool on) {
  DesktopState& s = state();
  if (s.paused == on) return;
  s.paused = on;
  ++s.version;
  update_mute();
  update_grab();
}

}  // namespace

const AppState& app() {
  return state().app;
}

void app_default_name(const char* name) {
  DesktopState& s = state();
  // A title from set_app wins, and the id is replaced just while it is still the default, so
  // set_app may be called before init.
  if (!s.title_set && name) s.app.title = name;
  if (s.app.id == "vpc" && name) s.app.id = name;
  s.fullscreen = s.app.window.fullscreen;
}

void focus_changed(bool focused) {
  DesktopState& s = state();
  if (s.focused == focused) return;
  s.focused = focused;
  // Focus coming back does not end the pause: that takes a key, a button or the program.
  if (!focused && s.allowed) set_paused(true);
  update_mute();
}

void pause_key() {
  DesktopState& s = state();
  if (s.paused)
    set_paused(false);
  else if (s.allowed)
    set_paused(true);
}

// Without focus the press is still swallowed, but the pause stays.
bool key_taken_by_pause() {
  DesktopState& s = state();
  if (!s.paused) return false;
  if (s.focused) set_paused(false);
  return true;
}

void hold_while_paused() {
  DesktopState& s = state();
  if (!s.paused || s.holding) return;
  s.holding = true;
  Backend& b = backend();
  // Inside the hold only events and the display run: the program's own code,
  // and so its clock, stand still.
  while (s.paused && !quit_requested()) {
    const uint64_t now = b.now_us();
    // Wakes for the refresh or event that comes first, at the latest after 100 ms. The extra
    // microsecond below makes time advance even when one is overdue: at now = 5,000,000 with an
    // event at 4,999,000, the wait goes to 5,000,001.
    const uint64_t next = std::min({next_refresh_us(now), b.next_event_us(), now + 100'000});
    b.wait_until(std::max(next, now + 1));
    check_signals();
    const uint64_t t = b.now_us();
    b.handle_events(t);
    refresh_if_due(t);
  }
  // A close while paused ends the program in its exit routine, which may wait.
  set_paused(false);
  skip_user_ticks(b.now_us());
  s.holding = false;
}

bool pause_allowed() {
  return state().allowed;
}

bool screenshot_as_shown() {
  return state().screenshot_as_shown;
}

bool overlays_shown() {
  DesktopState& s = state();
  // Called for its side effect: it drops an expired notice before the test below looks at it.
  overlay_version();
  return s.paused || !s.notice.empty() || !pad_entry_text().empty();
}

void overlays_changed() {
  ++state().version;
}

// A notice has no timer; it expires when the version is asked for, and the raised count gets the
// frame presented without it.
uint64_t overlay_version() {
  DesktopState& s = state();
  if (!s.notice.empty() && backend().now_us() >= s.notice_until) {
    s.notice.clear();
    ++s.version;
  }
  return s.version;
}

namespace {

// One text in a black box with a white rim, `scale` target pixels to each of
// the frame's pixels (x and y scaled on their own, as the frame is).
void draw_box(uint32_t* px, int stride, const Rect& r, int fw, int fh, const std::string& text,
              int cx, int top, int unit) {
  const int text_w = int(text.size()) * (kGlyphWidth + 1) * unit - unit;
  const int pad = 3 * unit;
  const int bw = text_w + 2 * pad, bh = kGlyphHeight * unit + 2 * pad;
  // Centred on cx and pushed back inside the frame; a box wider than the frame starts at 0 and
  // `fill` cuts off the rest.
  const int bx = std::clamp(cx - bw / 2, 0, std::max(0, fw - bw)), by = top;
  auto fill = [&](int fx, int fy, uint32_t colour) {
    if (fx < 0 || fy < 0 || fx >= fw || fy >= fh) return;
    // Both edges come from the same formula, so neighbouring blocks meet without gap or overlap.
    // With fw = 320 and r.w = 800, pixel 1 covers columns 2 to 4 and pixel 2 covers 5 and 6.
    const int x0 = r.x + int(int64_t(fx) * r.w / fw), x1 = r.x + int(int64_t(fx + 1) * r.w / fw);
    const int y0 = r.y + int(int64_t(fy) * r.h / fh), y1 = r.y + int(int64_t(fy + 1) * r.h / fh);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) px[size_t(y) * stride + x] = colour;
  };
  constexpr uint32_t kBox = 0xFF000000, kRim = 0xFFFFFFFF, kText = 0xFFFFFF55;
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x) {
      const bool rim = x < unit || y < unit || x >= bw - unit || y >= bh - unit;
      fill(bx + x, by + y, rim ? kRim : kBox);
    }
  for (size_t i = 0; i < text.size(); ++i)
    for (int gy = 0; gy < kGlyphHeight * unit; ++gy)
      for (int gx = 0; gx < kGlyphWidth * unit; ++gx)
        if (glyph_pixel(text[i], gx / unit, gy / unit))
          fill(bx + pad + int(i) * (kGlyphWidth + 1) * unit + gx, by + pad + gy, kText);
}

}  // namespace

void draw_overlays(uint32_t* px, int stride, const Rect& r, int fw, int fh) {
  if (!overlays_shown() || fw <= 0 || fh <= 0) return;
  DesktopState& s = state();
  // Text grows with the frame: a unit is 1 pixel at width 320 and 2 at 640.
  const int unit = std::max(1, fw / 320);
  if (s.paused) {
    // The 6 is draw_box's padding of 3 units above and below the text; the two must agree for the
    // box to sit in the middle.
    const int bh = (kGlyphHeight + 6) * unit;
    draw_box(px, stride, r, fw, fh, kPausedMark, fw / 2, (fh - bh) / 2, unit);
  }
  if (!s.notice.empty()) draw_box(px, stride, r, fw, fh, s.notice, fw / 2, 4 * unit, unit);
  const std::string entry = pad_entry_text();
  if (!entry.empty()) {
    const int bh = (kGlyphHeight + 6) * unit;
    draw_box(px, stride, r, fw, fh, entry, fw / 2, fh - bh - 2 * unit, unit);
  }
}

void fullscreen_changed(bool on) {
  state().fullscreen = on;
}

}  // namespace detail

// Null texts and an empty icon leave the earlier values, but hide_desktop_pointer is overwritten
// by each call.
void set_app(const AppInfo& a) {
  detail::AppState& s = detail::state().app;
  if (a.id) s.id = a.id;
  if (a.title) {
    s.title = a.title;
    detail::state().title_set = true;
  }
  if (a.window_class) s.window_class = a.window_class;
  if (a.icon_png && a.icon_png_size) s.icon_png.assign(a.icon_png, a.icon_png + a.icon_png_size);
  s.hide_desktop_pointer = a.hide_desktop_pointer;
}

void set_window_options(const WindowOptions& options) {
  detail::DesktopState& s = detail::state();
  s.app.window = options;
  s.app.window.scale = std::clamp(options.scale, 0, 8);
  s.fullscreen = options.fullscreen;
}

bool window_fullscreen() {
  return detail::state().fullscreen;
}

void set_screenshot_as_shown(bool on) {
  detail::state().screenshot_as_shown = on;
}

// Permission given while the window has no focus pauses at once, and taking it away ends a running
// pause.
void set_pause_allowed(bool allowed) {
  detail::DesktopState& s = detail::state();
  s.allowed = allowed;
  if (allowed && !s.focused) detail::set_paused(true);
  if (!allowed) detail::set_paused(false);
}

bool paused() {
  return detail::state().paused;
}

void set_keyboard_grab(bool on) {
  detail::state().grab = on;
  detail::update_grab();
}

bool window_focused() {
  return detail::state().focused;
}

// A new notice replaces the old one and starts its second afresh; null or empty text removes it.
void show_notice(const char* text) {
  detail::DesktopState& s = detail::state();
  s.notice = text ? text : "";
  s.notice_until = detail::backend().now_us() + detail::kNoticeUs;
  ++s.version;
}

}  // namespace vpc
