// Pixel, span and line primitives on the four planes of mode 18.
#include <vpc/video.h>

#include <cstdlib>
#include <utility>

#include "graph_state.h"

namespace bgi::detail {

namespace {

// Fill patterns, 8 rows of 8 pixels, bit 7 the leftmost; set bits take the
// fill colour, clear bits the background.
const uint8_t kPatterns[12][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {0x55, 0x00, 0x55, 0x00, 0x55, 0x00, 0x55, 0x00},
};

// Writes 'bits' (a mask within one byte) of the byte at offset in colour.
inline void write_bits(int offset, uint8_t bits, int color) {
  for (int p = 0; p < 4; ++p) {
    uint8_t* plane = vpc::vga::plane(p);
    if (color & (1 << p))
      plane[offset] |= bits;
    else
      plane[offset] &= static_cast<uint8_t>(~bits);
  }
}

}  // namespace

Clip clip_rect() {
  const ViewPort& v = state().view;
  if (v.clip) return {v.left, v.top, v.right, v.bottom};
  return {0, 0, kWidth - 1, kHeight - 1};
}

void plot(int x, int y, int color, const Clip& c) {
  if (x < c.x1 || x > c.x2 || y < c.y1 || y > c.y2) return;
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  write_bits(y * kRowBytes + (x >> 3), static_cast<uint8_t>(0x80 >> (x & 7)), color);
}

int read_pixel(int x, int y) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return 0;
  int offset = y * kRowBytes + (x >> 3);
  uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  int c = 0;
  for (int p = 0; p < 4; ++p)
    if (vpc::vga::plane(p)[offset] & bit) c |= 1 << p;
  return c;
}

// A run in one colour, masked by pattern bits (1 = draw) per screen column.
static void masked_span(int y, int x1, int x2, int color, uint8_t pattern, const Clip& c) {
  if (y < c.y1 || y > c.y2 || y < 0 || y >= kHeight) return;
  if (x1 > x2) std::swap(x1, x2);
  if (x1 < c.x1) x1 = c.x1;
  if (x1 < 0) x1 = 0;
  if (x2 > c.x2) x2 = c.x2;
  if (x2 >= kWidth) x2 = kWidth - 1;
  if (x1 > x2 || pattern == 0) return;
  int row = y * kRowBytes;
  int b1 = x1 >> 3, b2 = x2 >> 3;
  for (int b = b1; b <= b2; ++b) {
    uint8_t bits = 0xFF;
    if (b == b1) bits &= static_cast<uint8_t>(0xFF >> (x1 & 7));
    if (b == b2) bits &= static_cast<uint8_t>(0xFF << (7 - (x2 & 7)));
    bits &= pattern;
    if (bits) write_bits(row + b, bits, color);
  }
}

void solid_span(int y, int x1, int x2, int color, const Clip& c) {
  masked_span(y, x1, x2, color, 0xFF, c);
}

void fill_span(int y, int x1, int x2, const Clip& c) {
  const State& s = state();
  uint8_t pattern = kPatterns[s.fill_pattern][y & 7];
  masked_span(y, x1, x2, s.fill_color, pattern, c);
  // The pattern's clear bits show pixel value 0, the background.
  masked_span(y, x1, x2, 0, static_cast<uint8_t>(~pattern), c);
}

void thin_line(int x1, int y1, int x2, int y2, int color, const Clip& c) {
  if (y1 == y2) {
    solid_span(y1, x1, x2, color, c);
    return;
  }
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    plot(x1, y1, color, c);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void styled_line(int x1, int y1, int x2, int y2, const Clip& c) {
  const State& s = state();
  thin_line(x1, y1, x2, y2, s.color, c);
  if (s.thickness != kThickWidth) return;
  // Thick lines are three parallel lines, offset across the major axis.
  if (std::abs(x2 - x1) >= std::abs(y2 - y1)) {
    thin_line(x1, y1 - 1, x2, y2 - 1, s.color, c);
    thin_line(x1, y1 + 1, x2, y2 + 1, s.color, c);
  } else {
    thin_line(x1 - 1, y1, x2 - 1, y2, s.color, c);
    thin_line(x1 + 1, y1, x2 + 1, y2, s.color, c);
  }
}

}  // namespace bgi::detail
