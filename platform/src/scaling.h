#pragma once
#include <cstdint>

// Where the frame lands in the window: 320 x 200 shown at 4:3 (its pixels
// 1.2 times as tall as wide), 640 x 480 with square pixels; scaled in whole
// steps when at least one fits, else shrunk to fit; centred.

namespace vpc::detail {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

Rect frame_rect(int frame_w, int frame_h, int window_w, int window_h);

// A window pixel back to the frame's pixel, clamped to the frame.
void window_to_frame(const Rect& r, int frame_w, int frame_h, int wx, int wy, int* fx, int* fy);

struct IndexedFrame;
// Nearest-neighbour scaling of a frame of palette indices into the rectangle r
// of a window buffer (pitch in pixels), in one pass with the palette applied
// and the mouse pointer drawn over. Rows that repeat are copied, not recomputed.
void scale_indexed(const IndexedFrame& f, uint32_t* window, int pitch, const Rect& r);
// The same for the frame rows first_row .. end_row - 1 only: writes the
// window rows whose nearest frame row is among them and returns that span of
// window rows (relative to r) as {y, h}.
struct RowSpan {
  int y = 0, h = 0;
};
RowSpan scale_indexed_rows(const IndexedFrame& f, uint32_t* window, int pitch, const Rect& r,
                           int first_row, int end_row);

}  // namespace vpc::detail
