// Saving and restoring screen rectangles.
#include <algorithm>

#include "graph_state.h"

namespace bgi {
using detail::state;

namespace {
// Image layout: width - 1 and height - 1 as little-endian words, then one
// byte a pixel, row by row. A pixel off the screen is marked and never written back.
constexpr uint8_t kOffScreen = 0x80;
constexpr unsigned kHeaderBytes = 4;
}  // namespace

// Corners may come in either order. For (0, 0, 9, 4) the result is 4 + 10 * 5 = 54 bytes.
unsigned image_size(int left, int top, int right, int bottom) {
  unsigned w = static_cast<unsigned>(std::abs(right - left) + 1);
  unsigned h = static_cast<unsigned>(std::abs(bottom - top) + 1);
  return kHeaderBytes + w * h;
}

void get_image(int left, int top, int right, int bottom, void* buf) {
  if (!buf) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const ViewPort& v = state().view;
  auto* out = static_cast<uint8_t*>(buf);
  int w = right - left + 1, h = bottom - top + 1;
  // A width of 300 is stored as 299, or 0x12B: low byte 0x2B, then high byte 0x01. put_image adds
  // the 1 back.
  out[0] = static_cast<uint8_t>((w - 1) & 0xFF);
  out[1] = static_cast<uint8_t>((w - 1) >> 8);
  out[2] = static_cast<uint8_t>((h - 1) & 0xFF);
  out[3] = static_cast<uint8_t>((h - 1) >> 8);
  uint8_t* px = out + kHeaderBytes;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int sx = v.left + left + x, sy = v.top + top + y;
      // Tested here because read_pixel returns 0 off the screen, which could not be told from a
      // background pixel.
      bool on = sx >= 0 && sx < detail::kWidth && sy >= 0 && sy < detail::kHeight;
      *px++ = on ? static_cast<uint8_t>(detail::read_pixel(sx, sy)) : kOffScreen;
    }
  }
}

// The size comes from the buffer's header, so buf must have been filled by get_image. An op other
// than kXorPut copies.
void put_image(int left, int top, const void* buf, int op) {
  if (!buf) return;
  const ViewPort& v = state().view;
  detail::Clip c = detail::clip_rect();
  const auto* in = static_cast<const uint8_t*>(buf);
  int w = (in[0] | (in[1] << 8)) + 1, h = (in[2] | (in[3] << 8)) + 1;
  const uint8_t* px = in + kHeaderBytes;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Advances before the skip below, so marked pixels still use up their byte and the rest stay
      // aligned.
      uint8_t p = *px++;
      if (p & kOffScreen) continue;
      int sx = v.left + left + x, sy = v.top + top + y;
      int color = p & 15;
      // Putting the same image twice restores the screen: 5 over 3 gives 6, and 5 over 6 gives 3
      // again.
      if (op == kXorPut) color ^= detail::read_pixel(sx, sy);
      detail::plot(sx, sy, color, c);
    }
  }
}

}  // namespace bgi
