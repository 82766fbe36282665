#include "scaling.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "mouse_state.h"
#include "video_state.h"

namespace vpc::detail {

Rect frame_rect(int fw, int fh, int ww, int wh) {
  if (fw <= 0 || fh <= 0 || ww <= 0 || wh <= 0) return {};
  // The shape the frame is shown at: 4:3 for both modes.
  const int shape_w = fw, shape_h = fw * 3 / 4;
  Rect r;
  const int steps = std::min(ww / shape_w, wh / shape_h);
  if (steps >= 1) {
    r.w = shape_w * steps;
    r.h = shape_h * steps;
  } else if (int64_t(ww) * shape_h <= int64_t(wh) * shape_w) {
    r.w = ww;
    r.h = std::max(1, int(int64_t(ww) * shape_h / shape_w));
  } else {
    r.h = wh;
    r.w = std::max(1, int(int64_t(wh) * shape_w / shape_h));
  }
  (void)fh;
  r.x = (ww - r.w) / 2;
  r.y = (wh - r.h) / 2;
  return r;
}

void window_to_frame(const Rect& r, int fw, int fh, int wx, int wy, int* fx, int* fy) {
  if (r.w <= 0 || r.h <= 0) {
    *fx = *fy = 0;
    return;
  }
  int64_t x = int64_t(wx - r.x) * fw, y = int64_t(wy - r.y) * fh;
  *fx = std::clamp(int(x >= 0 ? x / r.w : -1), 0, fw - 1);
  *fy = std::clamp(int(y >= 0 ? y / r.h : -1), 0, fh - 1);
}

void scale_indexed(const IndexedFrame& f, uint32_t* window, int pitch, const Rect& r) {
  scale_indexed_rows(f, window, pitch, r, 0, f.height);
}

namespace {

// Kept between presents (main flow only). Made before main, so destroyed only
// after the exit-time teardown (an atexit step registered later), which may
// still present.
struct ScaleBuffers {
  std::vector<int> xmap;
  std::vector<uint32_t> row;
};
ScaleBuffers g_scale_buffers;

// One frame row spread k times wide; k a constant, so the stores unroll.
template <int K>
void spread_row(const uint8_t* src, int fw, const uint32_t* lut, uint32_t* d) {
  for (int x = 0; x < fw; ++x, d += K) {
    const uint32_t c = lut[src[x]];
    for (int i = 0; i < K; ++i) d[i] = c;
  }
}

}  // namespace

RowSpan scale_indexed_rows(const IndexedFrame& f, uint32_t* window, int pitch, const Rect& r,
                           int first_row, int end_row) {
  if (r.w <= 0 || r.h <= 0 || f.width <= 0 || f.height <= 0) return {};
  const int fw = f.width, fh = f.height;
  first_row = std::clamp(first_row, 0, fh);
  end_row = std::clamp(end_row, first_row, fh);
  // Window row y shows frame row y * fh / r.h: the first y at or past a row.
  auto first_y = [&](int row) { return int((int64_t(row) * r.h + fh - 1) / fh); };
  const int y0 = first_y(first_row), y1 = first_y(end_row);
  const bool whole = r.w % fw == 0;
  const int k = r.w / fw;
  std::vector<int>& xmap = g_scale_buffers.xmap;
  std::vector<uint32_t>& row = g_scale_buffers.row;
  if (!whole) {
    xmap.resize(size_t(r.w));
    for (int x = 0; x < r.w; ++x) xmap[x] = int(int64_t(x) * fw / r.w);
  }
  // The row is built (pointer included) in a small buffer that stays in
  // cache and copied out to each window row showing it: the window buffer is
  // only ever written, never read back.
  row.resize(size_t(r.w));
  uint32_t* const d = row.data();
  int last_src = -1;
  for (int y = y0; y < y1; ++y) {
    const int sy = int(int64_t(y) * fh / r.h);
    uint32_t* dst = window + size_t(r.y + y) * pitch + r.x;
    if (sy != last_src) {
      const uint8_t* src = f.rows + size_t(sy) * f.stride;
      if (!whole) {
        for (int x = 0; x < r.w; ++x) d[x] = f.lut[src[xmap[x]]];
      } else {
        switch (k) {
          case 1: spread_row<1>(src, fw, f.lut, d); break;
          case 2: spread_row<2>(src, fw, f.lut, d); break;
          case 3: spread_row<3>(src, fw, f.lut, d); break;
          case 4: spread_row<4>(src, fw, f.lut, d); break;
          default:
            for (int x = 0; x < r.w; ++x) d[x] = f.lut[src[x / k]];
        }
      }
      const int pr = sy - f.pointer_y;
      if (f.pointer && pr >= 0 && pr < kPointerH) {
        for (int c = 0; c < kPointerW; ++c) {
          const char shape = kPointerShape[pr][c];
          const int sx = f.pointer_x + c;
          if ((shape != 'X' && shape != 'W') || sx < 0 || sx >= fw) continue;
          const uint32_t colour = shape == 'X' ? 0xFF000000u : 0xFFFFFFFFu;
          // The window pixels whose nearest frame pixel is sx.
          const int x0 = int((int64_t(sx) * r.w + fw - 1) / fw);
          const int x1 = int((int64_t(sx + 1) * r.w + fw - 1) / fw);
          for (int x = x0; x < x1 && x < r.w; ++x) d[x] = colour;
        }
      }
      last_src = sy;
    }
    std::memcpy(dst, d, size_t(r.w) * 4);
  }
  return {y0, y1 - y0};
}

}  // namespace vpc::detail
