#include <cstring>

#include "mouse_state.h"
#include "video_state.h"

namespace vpc::detail {

namespace {

// Expands one plane byte into 8 pixel bytes carrying that plane's bit.
struct PlaneSpread {
  uint64_t t[4][256];
  PlaneSpread() {
    for (int p = 0; p < 4; ++p)
      for (int b = 0; b < 256; ++b) {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
          if (b & (0x80 >> i)) v |= uint64_t(1u << p) << (8 * i);
        t[p][b] = v;
      }
  }
};
const PlaneSpread& spread() {
  static const PlaneSpread s;
  return s;
}

void composite_pointer(Frame& f) {
  if (!pointer_shown()) return;
  const int px = pointer_x(), py = pointer_y();
  for (int r = 0; r < kPointerH; ++r) {
    int y = py + r;
    if (y < 0 || y >= f.height) continue;
    for (int c = 0; c < kPointerW; ++c) {
      int x = px + c;
      if (x < 0 || x >= f.width) continue;
      char k = kPointerShape[r][c];
      if (k == 'X') f.pixels[size_t(y) * f.width + x] = 0xFF000000u;
      if (k == 'W') f.pixels[size_t(y) * f.width + x] = 0xFFFFFFFFu;
    }
  }
}

// What the display shows, as last compared.
struct Shown {
  int mode = -1, pan_x = 0, pan_y = 0;
  bool pointer = false;
  int ptr_x = 0, ptr_y = 0;
  Dac dac{};
  Attributes attr{};
  std::vector<uint8_t> bytes;
};
Shown g_shown;

}  // namespace

bool render_frame(Frame& f) {
  VideoState& v = video();
  if (v.mode == 18) {
    f.width = 640;
    f.height = 480;
    f.pixels.resize(640 * 480);
    uint32_t lut[16];
    for (int i = 0; i < 16; ++i) lut[i] = dac_to_xrgb(v.dac[v.attr[i] & 63]);
    const PlaneSpread& s = spread();
    const uint8_t *p0 = v.vga.plane(0), *p1 = v.vga.plane(1), *p2 = v.vga.plane(2),
                  *p3 = v.vga.plane(3);
    uint32_t* out = f.pixels.data();
    for (int i = 0; i < 38400; ++i) {
      uint64_t px = s.t[0][p0[i]] | s.t[1][p1[i]] | s.t[2][p2[i]] | s.t[3][p3[i]];
      for (int k = 0; k < 8; ++k) *out++ = lut[(px >> (8 * k)) & 15];
    }
  } else if (v.mode == 19 || v.mode == 20) {
    f.width = 320;
    f.height = 200;
    f.pixels.resize(320 * 200);
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) lut[i] = dac_to_xrgb(v.dac[i]);
    const int stride = v.mode == 20 ? v.page_w : 320;
    const int ox = v.mode == 20 ? v.pan_x : 0, oy = v.mode == 20 ? v.pan_y : 0;
    uint32_t* out = f.pixels.data();
    for (int y = 0; y < 200; ++y) {
      const uint8_t* row = v.linear.data() + size_t(y + oy) * stride + ox;
      for (int x = 0; x < 320; ++x) *out++ = lut[row[x]];
    }
  } else {
    f.width = f.height = 0;
    f.pixels.clear();
    return false;
  }
  composite_pointer(f);
  return true;
}

bool display_changed() {
  VideoState& v = video();
  Shown& s = g_shown;
  bool changed = s.mode != v.mode;
  s.mode = v.mode;
  if (v.mode != 18 && v.mode != 19 && v.mode != 20) return changed;
  bool ptr = pointer_shown();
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

}  // namespace vpc::detail
