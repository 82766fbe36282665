#pragma once
#include <cstdint>
#include <vector>

#include "palette.h"
#include "planar_vga.h"

namespace vpc::detail {

struct VideoState {
  int mode = 3;
  int page_w = 320, page_h = 200;
  int pan_x = 0, pan_y = 0;
  std::vector<uint8_t> linear;  // mode 19 screen or mode 20 page memory
  PlanarVga vga;
  Dac dac{};
  Attributes attr{};
};

VideoState& video();

// The displayed frame at native resolution, palette applied, pointer included.
struct Frame {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xFFRRGGBB
};
// False in text mode.
bool render_frame(Frame& out);

// The displayed frame before its palette: a byte a pixel (mode 18: the 4-bit
// pixel value, whose colour the attribute and DAC registers decide).
struct IndexedFrame {
  int width = 0, height = 0;
  const uint8_t* rows = nullptr;
  int stride = 0;
  uint32_t lut[256];  // byte to 0xFFRRGGBB
  bool pointer = false;
  int pointer_x = 0, pointer_y = 0;
};
bool indexed_frame(IndexedFrame& f);
// True when what the display would show differs from the last call's state.
// Without memory, video memory is taken as unchanged (not compared).
bool display_changed(bool memory = true);

// What a backend whose waits sleep past refreshes knows between two of them.
struct DisplayWatch {
  bool changed = false;      // a settle saw the display change
  bool events_seen = false;  // input came since the last refresh: the pointer may have moved

  // Before a sleep: looks at what the program changed since the last look.
  void settle();
  // Whether the next refresh may have anything new to show.
  bool may_change() const;
  // At a refresh: whether the display changed since the last one.
  bool take_change();
};

}  // namespace vpc::detail
