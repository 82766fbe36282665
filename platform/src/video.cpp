/*
 * Keeps the emulated display's single state and the calls through which a program changes and
 * reads it: mode, pixel memory, panning, palette registers and planar memory. These calls draw
 * nothing; they alter the shared state that the display side reads later. A mode set comes first,
 * because it resets everything else, and page size and panning take effect only in kModePaged.
 */
#include "vpc/video.h"

#include <algorithm>

#include "keyboard_state.h"
#include "machine.h"
#include "video_state.h"

namespace vpc {
namespace detail {
namespace {
VideoState powered_on() {
  VideoState s;
  default_dac(3, s.dac);
  default_attributes(s.attr);
  return s;
}
// Made before main, so destroyed only after the exit-time teardown (an atexit
// step registered later), which may still take a screenshot.
VideoState g_video = powered_on();
}  // namespace

VideoState& video() {
  return g_video;
}
}  // namespace detail

using detail::video;

// Setting a mode, even the current one, wipes pixels, planar memory, palette, page size and
// panning, so a program must load its palette afterwards. The backend is told last, when the new
// state is complete.
void set_mode(int mode) {
  auto& v = video();
  if (mode != kModeText && mode != kMode640x16 && mode != kMode320x256 && mode != kModePaged)
    return;  // the adapter ignores modes it does not have
  v.mode = mode;
  v.page_w = 320;
  v.page_h = 200;
  v.pan_x = v.pan_y = 0;
  // The two linear modes get 64000 zeroed bytes; the others get an empty vector, which makes
  // pixels() return null.
  v.linear.assign(mode == kMode320x256 || mode == kModePaged ? 320 * 200 : 0, 0);
  v.vga.reset();
  detail::default_dac(mode, v.dac);
  detail::default_attributes(v.attr);
  detail::backend().mode_changed(mode);
}

int get_mode() {
  return video().mode;
}

int screen_width() {
  int m = video().mode;
  return m == kMode640x16 ? 640 : (m == kMode320x256 || m == kModePaged) ? 320 : 0;
}
int screen_height() {
  int m = video().mode;
  return m == kMode640x16 ? 480 : (m == kMode320x256 || m == kModePaged) ? 200 : 0;
}

void set_page_size(int width, int height) {
  auto& v = video();
  if (v.mode != kModePaged) return;
  v.page_w = std::clamp(width, 320, 1024);
  v.page_h = std::clamp(height, 200, 1024);
  // The memory is cleared and may move, so pointers taken earlier from pixels() must be fetched
  // again. Panning returns to 0 because an old offset could exceed a smaller page.
  v.linear.assign(size_t(v.page_w) * v.page_h, 0);
  v.pan_x = v.pan_y = 0;
}

uint8_t* pixels() {
  auto& v = video();
  return v.linear.empty() ? nullptr : v.linear.data();
}
int mem_width() {
  auto& v = video();
  return v.mode == kModePaged ? v.page_w : v.mode == kMode320x256 ? 320 : 0;
}
int mem_height() {
  auto& v = video();
  return v.mode == kModePaged ? v.page_h : v.mode == kMode320x256 ? 200 : 0;
}

void set_pan(int x, int y) {
  auto& v = video();
  // A page is at least 320x200, so the upper bounds below are never negative: a 640-wide page
  // allows x from 0 to 320, a 320-wide one only 0.
  if (v.mode != kModePaged) return;
  // The window never runs past the page memory.
  v.pan_x = std::clamp(x, 0, v.page_w - 320);
  v.pan_y = std::clamp(y, 0, v.page_h - 200);
}
int pan_x() {
  return video().pan_x;
}
int pan_y() {
  return video().pan_y;
}

namespace vga {
void write_sequencer(int index, uint8_t value) {
  video().vga.write_sequencer(index, value);
}
uint8_t read_sequencer(int index) {
  return video().vga.read_sequencer(index);
}
void write_graphics(int index, uint8_t value) {
  video().vga.write_graphics(index, value);
}
uint8_t read_graphics(int index) {
  return video().vga.read_graphics(index);
}
uint8_t read(uint32_t offset) {
  return video().vga.read(offset);
}
void write(uint32_t offset, uint8_t value) {
  video().vga.write(offset, value);
}
void write_bytes(uint32_t offset, const uint8_t* bytes, size_t count) {
  video().vga.write_bytes(offset, bytes, count);
}
uint8_t* plane(int p) {
  return video().vga.plane(p);
}
}  // namespace vga

void set_dac(int index, uint8_t r, uint8_t g, uint8_t b) {
  if (index < 0 || index > 255) return;
  // Components keep their low six bits, so 64 wraps to 0 instead of saturating at 63.
  video().dac[index] = {uint8_t(r & 63), uint8_t(g & 63), uint8_t(b & 63)};
}
void get_dac(int index, uint8_t* r, uint8_t* g, uint8_t* b) {
  // Unlike set_dac, which ignores a bad index, reading clamps it: 300 reads entry 255.
  const auto& c = video().dac[std::clamp(index, 0, 255)];
  if (r) *r = c[0];
  if (g) *g = c[1];
  if (b) *b = c[2];
}
void set_attribute(int index, uint8_t ega_value) {
  if (index >= 0 && index < 16) video().attr[index] = ega_value & 63;
}
uint8_t get_attribute(int index) {
  return index >= 0 && index < 16 ? video().attr[index] : 0;
}

void wait_retrace() {
  detail::program_waits();
  detail::advance_to(detail::next_refresh_us(detail::now_us()));
}

}  // namespace vpc
