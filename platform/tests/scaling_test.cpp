#include "scaling.h"

#include "mouse_state.h"
#include "video_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace vpc::detail {

void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace {

TEST(FrameRect, WholeStepsAtFourThirdsWhereTheyFitElseShrunkToFit) {
  struct Case {
    int fw, fh, ww, wh;
    Rect want;
  };
  const Case cases[] = {
      {320, 200, 960, 720, {0, 0, 960, 720}},      // exactly three steps
      {320, 200, 1000, 600, {180, 60, 640, 480}},  // two steps, bars round it
      {320, 200, 1920, 1080, {320, 60, 1280, 960}},
      {320, 200, 320, 240, {0, 0, 320, 240}},
      {320, 200, 300, 240, {0, 7, 300, 225}},  // under one step: fitted, still 4:3
      {640, 480, 640, 480, {0, 0, 640, 480}},
      {640, 480, 1280, 1024, {0, 32, 1280, 960}},
      {640, 480, 1279, 959, {319, 239, 640, 480}},  // one step fits: no blur
      {640, 480, 639, 479, {0, 0, 638, 479}},       // square pixels, shrunk to fit
      {640, 480, 0, 0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frame_rect(c.fw, c.fh, c.ww, c.wh), c.want) << c.ww << "x" << c.wh;
}

TEST(FrameRect, WindowPixelsMapBackToTheFramePixelUnderThem) {
  const Rect r = frame_rect(320, 200, 1000, 600);  // 640 x 480 at (180, 60)
  struct Case {
    int wx, wy, fx, fy;
  };
  const Case cases[] = {
      {180, 60, 0, 0},      {181, 62, 0, 0}, {182, 63, 1, 1},      {819, 539, 319, 199},
      {500, 300, 160, 100}, {0, 0, 0, 0},    {999, 599, 319, 199},  // bars clamp to the edge
  };
  for (const Case& c : cases) {
    int fx, fy;
    window_to_frame(r, 320, 200, c.wx, c.wy, &fx, &fy);
    EXPECT_EQ(fx, c.fx) << c.wx << "," << c.wy;
    EXPECT_EQ(fy, c.fy) << c.wx << "," << c.wy;
  }
}

// A 3 x 2 frame of indices 1..6 whose palette maps each index to itself.
IndexedFrame smallFrame() {
  static const uint8_t pixels[] = {1, 2, 3, 4, 5, 6};
  IndexedFrame f;
  f.width = 3;
  f.height = 2;
  f.rows = pixels;
  f.stride = 3;
  for (int i = 0; i < 256; ++i) f.lut[i] = uint32_t(i);
  return f;
}

TEST(ScaleIndexed, NearestNeighbourFillsOnlyTheRectangle) {
  const IndexedFrame frame = smallFrame();
  std::vector<uint32_t> win(8 * 6, 99);
  scale_indexed(frame, win.data(), 8, Rect{1, 1, 6, 4});
  const std::vector<uint32_t> want = {
      99, 99, 99, 99, 99, 99, 99, 99,  //
      99, 1,  1,  2,  2,  3,  3,  99,  //
      99, 1,  1,  2,  2,  3,  3,  99,  //
      99, 4,  4,  5,  5,  6,  6,  99,  //
      99, 4,  4,  5,  5,  6,  6,  99,  //
      99, 99, 99, 99, 99, 99, 99, 99,
  };
  EXPECT_EQ(win, want);
  std::vector<uint32_t> odd(5 * 3, 0);
  scale_indexed(frame, odd.data(), 5, Rect{0, 0, 5, 3});  // uneven steps
  const std::vector<uint32_t> want_odd = {1, 1, 2, 2, 3, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6};
  EXPECT_EQ(odd, want_odd);
}

TEST(ScaleIndexed, ARowSpanWritesOnlyTheWindowRowsOfThoseFrameRows) {
  const IndexedFrame frame = smallFrame();
  struct Case {
    Rect r;
    int first, end;
    RowSpan want;
  };
  const Case cases[] = {
      {Rect{1, 1, 6, 4}, 1, 2, {2, 2}},  // two window rows a frame row
      {Rect{1, 1, 6, 4}, 0, 1, {0, 2}},
      {Rect{0, 0, 5, 3}, 1, 2, {2, 1}},  // uneven: frame row 1 is window row 2 only
      {Rect{0, 0, 5, 3}, 0, 1, {0, 2}},
      {Rect{1, 1, 6, 4}, 1, 1, {2, 0}},  // nothing asked, nothing written
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> full(8 * 6, 99), part(8 * 6, 99);
    scale_indexed(frame, full.data(), 8, c.r);
    const RowSpan got = scale_indexed_rows(frame, part.data(), 8, c.r, c.first, c.end);
    EXPECT_EQ(got.y, c.want.y) << c.r.w << " rows " << c.first;
    EXPECT_EQ(got.h, c.want.h) << c.r.w << " rows " << c.first;
    for (int y = 0; y < 6; ++y) {
      const bool inside = y >= c.r.y + got.y && y < c.r.y + got.y + got.h;
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(part[y * 8 + x], inside ? full[y * 8 + x] : 99u) << "row " << y << " col " << x;
    }
  }
}

// Each window pixel, found through window_to_frame, must show its frame
// pixel's colour, or the pointer's where the pointer covers that frame pixel:
// at every scale, whole or uneven, and when only some rows are redrawn.
TEST(ScaleIndexed, EveryWindowPixelShowsTheFramePixelOrPointerUnderIt) {
  constexpr int fw = 24, fh = 15;  // 8:5, like 320 x 200: rows 1.2 times as tall
  std::vector<uint8_t> pixels(size_t(fw + 3) * fh);  // rows wider than the frame
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + i / 5);
  IndexedFrame f;
  f.width = fw;
  f.height = fh;
  f.rows = pixels.data();
  f.stride = fw + 3;
  for (int i = 0; i < 256; ++i) f.lut[i] = 0xFF000000u | uint32_t(i) * 0x010203u;
  struct Case {
    Rect r;
    int px, py, first, end;
  };
  const Case cases[] = {
      {{0, 0, 24, 18}, 5, 2, 0, fh},     // one step
      {{2, 1, 48, 36}, 20, 10, 0, fh},   // two, the pointer over the right edge
      {{0, 3, 72, 54}, 3, 12, 0, fh},    // three, over the bottom edge
      {{1, 0, 96, 72}, -4, -6, 0, fh},   // four, partly above and left
      {{0, 0, 120, 90}, 9, 4, 0, fh},    // five
      {{3, 2, 60, 45}, 7, 3, 0, fh},     // two and a half: uneven
      {{0, 0, 72, 54}, 10, 5, 4, 11},    // three, some rows only
      {{0, 0, 60, 45}, 10, 5, 3, 9},     // uneven, some rows only
  };
  for (const Case& c : cases) {
    f.pointer = true;
    f.pointer_x = c.px;
    f.pointer_y = c.py;
    const int pitch = c.r.x + c.r.w + 2, rows = c.r.y + c.r.h + 1;
    std::vector<uint32_t> win(size_t(pitch) * rows, 7);
    const RowSpan span = scale_indexed_rows(f, win.data(), pitch, c.r, c.first, c.end);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < pitch; ++x) {
        const uint32_t got = win[size_t(y) * pitch + x];
        const bool inside = x >= c.r.x && x < c.r.x + c.r.w && y >= c.r.y + span.y &&
                            y < c.r.y + span.y + span.h;
        if (!inside) {
          ASSERT_EQ(got, 7u) << c.r.w << " at " << x << "," << y;
          continue;
        }
        int fx, fy;
        window_to_frame(c.r, fw, fh, x, y, &fx, &fy);
        ASSERT_GE(fy, c.first) << c.r.w << " at " << x << "," << y;
        ASSERT_LT(fy, c.end) << c.r.w << " at " << x << "," << y;
        uint32_t want = f.lut[pixels[size_t(fy) * f.stride + fx]];
        const int sx = fx - c.px, sy = fy - c.py;
        if (sx >= 0 && sx < kPointerW && sy >= 0 && sy < kPointerH) {
          const char shape = kPointerShape[sy][sx];
          if (shape == 'X') want = 0xFF000000u;
          if (shape == 'W') want = 0xFFFFFFFFu;
        }
        ASSERT_EQ(got, want) << c.r.w << " at " << x << "," << y;
      }
    // Every window row of the frame rows asked for was written.
    int fx, first_y, last_y;
    window_to_frame(c.r, fw, fh, c.r.x, c.r.y + span.y, &fx, &first_y);
    window_to_frame(c.r, fw, fh, c.r.x, c.r.y + span.y + span.h - 1, &fx, &last_y);
    EXPECT_EQ(first_y, c.first) << c.r.w;
    EXPECT_EQ(last_y, c.end - 1) << c.r.w;
  }
}

}  // namespace
}  // namespace vpc::detail
