// Drawing on the byte-a-pixel modes (19 and 20): one linear memory of the
// platform, mem_width() bytes a row.
#include <vpc/lifecycle.h>
#include <vpc/video.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfxkit/gfx.h"
#include "kit_state.h"

namespace gfxkit {
State state;

// True in the two modes that keep one byte a pixel in a single surface. The drawing functions here
// test it first, because they compute addresses as y * width + x.
bool linearMode() {
  const int m = vpc::get_mode();
  return m == vpc::kMode320x256 || m == vpc::kModePaged;
}

}  // namespace gfxkit

using gfxkit::state;

namespace {

// Rectangle limited to the page memory; false when nothing is left.
bool limitToMemory(int* minx, int* maxx, int* miny, int* maxy) {
  *minx = std::max(*minx, 0);
  *miny = std::max(*miny, 0);
  *maxx = std::min(*maxx, vpc::mem_width() - 1);
  *maxy = std::min(*maxy, vpc::mem_height() - 1);
  // Bounds are inclusive, so equal ones still leave a pixel.
  return *minx <= *maxx && *miny <= *maxy;
}

// Opens the clip to the whole surface, so it has to run after a change of the surface's size.
void resetClip() {
  state.clipMinX = 0;
  state.clipMinY = 0;
  state.clipMaxX = vpc::mem_width() - 1;
  state.clipMaxY = vpc::mem_height() - 1;
}

// The clip rectangle, itself limited to the memory.
void clipBounds(int* minx, int* maxx, int* miny, int* maxy) {
  *minx = std::max(state.clipMinX, 0);
  *miny = std::max(state.clipMinY, 0);
  *maxx = std::min(state.clipMaxX, vpc::mem_width() - 1);
  *maxy = std::min(state.clipMaxY, vpc::mem_height() - 1);
}

// Copies the non-zero pixels of src over dst, eight at a time where it can.
void copyNonZero(uint8_t* dst, const uint8_t* src, int n) {
  int i = 0;
  // Stops while fewer than eight pixels are left, so no word reaches past either row; the loop at
  // the end does the rest.
  for (; i + 8 <= n; i += 8) {
    uint64_t sv, dv;
    std::memcpy(&sv, src + i, 8);
    // Eight transparent pixels need no write.
    if (sv == 0) continue;
    std::memcpy(&dv, dst + i, 8);
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    // A byte's top bit is set when any of its bits is: a mask of the non-zero pixels.
    const uint64_t nonzero = (((sv & kLow7) + kLow7) | sv) & kHigh;
    // Turns each marker bit into a full 0xFF byte, so the next line picks source or destination
    // pixel by pixel.
    const uint64_t mask = (nonzero >> 7) * 0xFF;
    dv = (sv & mask) | (dv & ~mask);
    std::memcpy(dst + i, &dv, 8);
  }
  for (; i < n; ++i) {
    if (src[i] != 0) dst[i] = src[i];
  }
}

// Shared by both rectangle copies. (x, y) is the lower-left corner of the destination, and parts
// that fall outside the memory on either side are left out; the clip rectangle plays no part.
void copyRect(int minx, int maxx, int miny, int maxy, int x, int y, bool transparent) {
  if (!gfxkit::linearMode()) return;
  const int w = maxx - minx + 1;
  const int h = maxy - miny + 1;
  if (w <= 0 || h <= 0) return;
  const int mw = vpc::mem_width();
  const int mh = vpc::mem_height();
  uint8_t* mem = vpc::pixels();
  // With y = 99 and ten rows, the copy fills rows 90 to 99.
  const int dstTop = y - h + 1;
  // Columns inside both the source and the destination.
  const int c0 = std::max({0, -minx, -x});
  // For minx = -5, w = 20, x = 310 and a 320-wide surface, c0 is 5 and c1 is 9: five columns are
  // copied.
  const int c1 = std::min({w - 1, mw - 1 - minx, mw - 1 - x});
  if (c0 > c1) return;
  const int n = c1 - c0 + 1;
  // Only with colour 0 as the sole transparent one does the mask mean what copyNonZero does.
  const bool onlyZero = state.transparentMask == 1;
  // Rows copied in the order that keeps an overlapping copy intact.
  const bool upward = dstTop > miny;
  for (int i = 0; i < h; ++i) {
    const int r = upward ? h - 1 - i : i;
    const int sy = miny + r;
    const int dy = dstTop + r;
    if (sy < 0 || sy >= mh || dy < 0 || dy >= mh) continue;
    const uint8_t* src = mem + sy * mw + minx + c0;
    uint8_t* dst = mem + dy * mw + x + c0;
    if (!transparent) {
      // Only within one row can the two spans overlap, which memcpy does not allow.
      if (sy == dy) {
        std::memmove(dst, src, n);
      } else {
        std::memcpy(dst, src, n);
      }
    } else if (onlyZero && sy != dy) {
      // Kept to differing rows, since reading eight pixels ahead needs spans that do not overlap.
      copyNonZero(dst, src, n);
    } else {
      for (int c = 0; c < n; ++c) {
        const uint8_t v = src[c];
        // The mask covers colours 0 to 15; higher ones are always copied.
        if (v < 16 && (state.transparentMask & (1u << v))) continue;
        dst[c] = v;
      }
    }
  }
}

}  // namespace

void gfx_set_mode(int mode) {
  vpc::set_mode(mode);
  state.cursorX = 0;
  state.cursorY = 0;
  // Comes after the mode change, so that it reads the size of the new mode's surface.
  resetClip();
}

int gfx_get_mode() {
  return vpc::get_mode();
}

void gfx_set_page_size(int width, int height) {
  vpc::set_page_size(width, height);
  resetClip();
}

// Stored as given, even when outside the surface; clipBounds limits it each time an image is
// drawn.
void gfx_set_clip(int minx, int maxx, int miny, int maxy) {
  state.clipMinX = minx;
  state.clipMaxX = maxx;
  state.clipMinY = miny;
  state.clipMaxY = maxy;
}

void gfx_pan(int x, int y) {
  vpc::set_pan(x, y);
  // The new start address takes effect at the retrace; waiting for it paces the frames.
  if (state.retraceWait) vpc::wait_retrace();
}

void gfx_set_colour(int index) {
  state.colour = static_cast<uint8_t>(index);
}

void gfx_fill_rect(int minx, int maxx, int miny, int maxy) {
  // Limiting first keeps the memset length positive and each row inside the surface.
  if (!gfxkit::linearMode() || !limitToMemory(&minx, &maxx, &miny, &maxy)) return;
  const int mw = vpc::mem_width();
  uint8_t* mem = vpc::pixels();
  for (int y = miny; y <= maxy; ++y)
    std::memset(mem + y * mw + minx, state.colour, maxx - minx + 1);
}

void gfx_move(int x, int y) {
  state.cursorX = x;
  state.cursorY = y;
}

void gfx_draw_mono(const uint8_t* bits, int bytesWide, int rows) {
  if (!gfxkit::linearMode() || bits == nullptr || bytesWide <= 0) return;
  // Not clipped, only kept inside the page memory.
  const int mw = vpc::mem_width();
  const int mh = vpc::mem_height();
  uint8_t* mem = vpc::pixels();
  for (int r = 0; r < rows; ++r) {
    // Row 0 of the bitmap lies on the cursor's row and later ones go upward.
    const int y = state.cursorY - r;
    if (y < 0 || y >= mh) continue;
    for (int b = 0; b < bytesWide * 8; ++b) {
      const int x = state.cursorX + b;
      if (x < 0 || x >= mw) continue;
      // Column b = 10 tests mask 0x20 of the row's second byte.
      if (bits[r * bytesWide + b / 8] & (0x80 >> (b & 7))) mem[y * mw + x] = state.colour;
    }
  }
}

void gfx_draw_image_clipped(const uint8_t* pixels, int width, int height) {
  if (!gfxkit::linearMode() || pixels == nullptr || width <= 0 || height <= 0) return;
  int cminx, cmaxx, cminy, cmaxy;
  clipBounds(&cminx, &cmaxx, &cminy, &cmaxy);
  const int x0 = std::max(state.cursorX, cminx);
  const int x1 = std::min(state.cursorX + width - 1, cmaxx);
  if (x0 > x1) return;
  const int mw = vpc::mem_width();
  uint8_t* mem = vpc::pixels();
  for (int r = 0; r < height; ++r) {
    const int y = state.cursorY - r;
    // y falls with each row, so once above the clip all further rows are too. Rows below the clip
    // are only skipped, as later ones may still enter it.
    if (y < cminy) break;
    if (y > cmaxy) continue;
    // Skips the columns cut off at the left: with the cursor at -3 and x0 at 0, each row starts at
    // its fourth pixel.
    const uint8_t* src = pixels + r * width + (x0 - state.cursorX);
    uint8_t* dst = mem + y * mw + x0;
    copyNonZero(dst, src, x1 - x0 + 1);
  }
}

void gfx_get_image(uint8_t* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return;
  // Pixels outside the surface stay 0, which gfx_draw_image_clipped treats as transparent. In the
  // other modes the whole buffer is returned as zeros.
  std::memset(pixels, 0, static_cast<size_t>(width) * height);
  if (!gfxkit::linearMode()) return;
  const int mw = vpc::mem_width();
  const int mh = vpc::mem_height();
  const uint8_t* mem = vpc::pixels();
  for (int r = 0; r < height; ++r) {
    const int y = state.cursorY - r;
    if (y < 0 || y >= mh) continue;
    for (int c = 0; c < width; ++c) {
      const int x = state.cursorX + c;
      if (x >= 0 && x < mw) pixels[r * width + c] = mem[y * mw + x];
    }
  }
}

void gfx_copy_rect(int minx, int maxx, int miny, int maxy, int x, int y) {
  copyRect(minx, maxx, miny, maxy, x, y, false);
}

void gfx_copy_rect_transparent(int minx, int maxx, int miny, int maxy, int x, int y) {
  copyRect(minx, maxx, miny, maxy, x, y, true);
}

void gfx_set_transparent(int mask) {
  // Keeps the low 16 bits, one for each colour that can be transparent.
  state.transparentMask = static_cast<uint16_t>(mask);
}

void gfx_reset() {
  // Does nothing when text mode is already set.
  if (vpc::get_mode() != vpc::kModeText) vpc::set_mode(vpc::kModeText);
}

void gfx_set_retrace_wait(bool on) {
  state.retraceWait = on;
}
