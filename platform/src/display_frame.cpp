/*
 * Turns the emulated video memory into a frame and finds out whether a new one is needed.
 * indexed_frame describes the graphics modes as rows of colour indexes with a lookup table, and
 * render_frame turns that into 32-bit pixels. display_changed compares the present state with the
 * copy from the last comparison and updates that copy, so a change is reported once. DisplayWatch
 * therefore keeps a positive result until take_change hands it over.
 */
#include <bit>
#include <cstring>

#include "machine.h"
#include "mouse_state.h"
#include "scaling.h"
#include "video_state.h"

namespace vpc::detail {

namespace {

// Expands one plane byte into 8 pixel bytes carrying that plane's bit.
struct PlaneSpread {
  // Indexed by plane, then by plane byte: t[1][0x81] has the value 2 in its bytes 0 and 7 and zero
  // elsewhere.
  uint64_t t[4][256];
  constexpr PlaneSpread() {
    for (int p = 0; p < 4; ++p)
      for (int b = 0; b < 256; ++b) {
        uint64_t v = 0;
        // The leftmost pixel is the top bit of the plane byte but goes to the lowest byte of v,
        // which comes first in memory.
        for (int i = 0; i < 8; ++i)
          if (b & (0x80 >> i)) v |= uint64_t(1u << p) << (8 * i);
        t[p][b] = v;
      }
  }
};
// Built by the compiler: nothing to free, and alive through the exit's teardown.
constexpr PlaneSpread kSpread;
const PlaneSpread& spread() {
  return kSpread;
}

// What the display shows, as last compared.
struct Shown {
  int mode = -1, pan_x = 0, pan_y = 0;
  bool pointer = false;
  int ptr_x = 0, ptr_y = 0;
  Dac dac{};
  Attributes attr{};
  // Four planes of 38400 bytes in mode 18, the visible 320 x 200 bytes in modes 19 and 20.
  std::vector<uint8_t> bytes;
};
Shown g_shown;

// Mode 18's frame as pixels. Made before main, so it outlives the exit-time
// teardown (an atexit step registered later), which may still present.
std::vector<uint8_t> g_planar_pixels;

}  // namespace

static_assert(std::endian::native == std::endian::little, "plane spreading assumes it");

// `rows` points into a shared buffer or straight into video memory, so the frame holds just until
// the next call or the program's next drawing.
bool indexed_frame(IndexedFrame& f) {
  std::vector<uint8_t>& planar_pixels = g_planar_pixels;
  VideoState& v = video();
  if (v.mode == 18) {
    f.width = 640;
    f.height = 480;
    f.stride = 640;
    // A pixel goes through the attribute table and then the DAC; the planes yield 0 to 15, and the
    // table repeats after that.
    for (int i = 0; i < 256; ++i) f.lut[i] = dac_to_xrgb(v.dac[v.attr[i & 15] & 63]);
    planar_pixels.resize(640 * 480);
    const PlaneSpread& s = spread();
    const uint8_t *p0 = v.vga.plane(0), *p1 = v.vga.plane(1), *p2 = v.vga.plane(2),
                  *p3 = v.vga.plane(3);
    uint8_t* out = planar_pixels.data();
    for (int i = 0; i < 38400; ++i, out += 8) {
      // Bits 1, 0, 1, 0 in planes 0 to 3 combine to colour 5.
      const uint64_t px = s.t[0][p0[i]] | s.t[1][p1[i]] | s.t[2][p2[i]] | s.t[3][p3[i]];
      std::memcpy(out, &px, 8);  // byte k is pixel k: little-endian
    }
    f.rows = planar_pixels.data();
  } else if (v.mode == 19 || v.mode == 20) {
    f.width = 320;
    f.height = 200;
    for (int i = 0; i < 256; ++i) f.lut[i] = dac_to_xrgb(v.dac[i]);
    f.stride = v.mode == 20 ? v.page_w : 320;
    const int ox = v.mode == 20 ? v.pan_x : 0, oy = v.mode == 20 ? v.pan_y : 0;
    // With page_w = 640, pan_x = 10 and pan_y = 3 the view starts at byte 3 * 640 + 10 = 1930.
    f.rows = v.linear.data() + size_t(oy) * f.stride + ox;
  } else {
    f.width = f.height = 0;
    return false;
  }
  f.pointer = pointer_shown();
  f.pointer_x = pointer_x();
  f.pointer_y = pointer_y();
  return true;
}

bool render_frame(Frame& out) {
  IndexedFrame f;
  if (!indexed_frame(f)) {
    out.width = out.height = 0;
    out.pixels.clear();
    return false;
  }
  out.width = f.width;
  out.height = f.height;
  out.pixels.resize(size_t(f.width) * f.height);
  scale_indexed(f, out.pixels.data(), f.width, Rect{0, 0, f.width, f.height});
  return true;
}

// With `memory` false, the bytes are not compared and their copy stays as it was.
bool display_changed(bool memory) {
  VideoState& v = video();
  Shown& s = g_shown;
  bool changed = s.mode != v.mode;
  s.mode = v.mode;
  if (v.mode != 18 && v.mode != 19 && v.mode != 20) return changed;
  bool ptr = pointer_shown();
  // Moves of a hidden pointer do not count.
  if (ptr != s.pointer || (ptr && (pointer_x() != s.ptr_x || pointer_y() != s.ptr_y)))
    changed = true;
  s.pointer = ptr;
  s.ptr_x = pointer_x();
  s.ptr_y = pointer_y();
  if (v.dac != s.dac || (v.mode == 18 && v.attr != s.attr)) changed = true;
  s.dac = v.dac;
  s.attr = v.attr;
  if (v.mode == 20 && (v.pan_x != s.pan_x || v.pan_y != s.pan_y)) changed = true;
  s.pan_x = v.pan_x;
  s.pan_y = v.pan_y;
  if (!memory) return changed;
  if (v.mode == 18) {
    s.bytes.resize(4 * 38400);
    for (int p = 0; p < 4; ++p) {
      uint8_t* dst = s.bytes.data() + p * 38400;
      if (std::memcmp(dst, v.vga.plane(p), 38400) != 0) {
        changed = true;
        std::memcpy(dst, v.vga.plane(p), 38400);
      }
    }
  } else {
    s.bytes.resize(320 * 200);
    const int stride = v.mode == 20 ? v.page_w : 320;
    const int ox = v.mode == 20 ? v.pan_x : 0, oy = v.mode == 20 ? v.pan_y : 0;
    // Just the visible window is compared, so drawing elsewhere on a larger page causes no new
    // frame.
    for (int y = 0; y < 200; ++y) {
      const uint8_t* row = v.linear.data() + size_t(y + oy) * stride + ox;
      uint8_t* dst = s.bytes.data() + y * 320;
      if (std::memcmp(dst, row, 320) != 0) {
        changed = true;
        std::memcpy(dst, row, 320);
      }
    }
  }
  return changed;
}

// Compares now and clears the program-ran flag; the result must be kept in `changed`, as the next
// comparison would no longer find it.
void DisplayWatch::settle() {
  if (!program_may_have_drawn()) return;
  if (display_changed(true)) changed = true;
  clear_program_ran();
}

bool DisplayWatch::may_change() const {
  return changed || events_seen || program_may_have_drawn();
}

// display_changed stands first so that it runs, and updates its copy, even when `changed` is
// already set.
bool DisplayWatch::take_change() {
  // Video memory can only have changed while the program had control.
  const bool c = display_changed(program_may_have_drawn()) || changed;
  changed = false;
  events_seen = false;
  return c;
}

}  // namespace vpc::detail
