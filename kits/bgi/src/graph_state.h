#pragma once
#include <cstdint>

#include "bgi/graphics.h"

// Shared state and pixel primitives of the graphics layer.
namespace bgi::detail {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;
inline constexpr int kRowBytes = 80;

struct State {
  bool active = false;  // graphics mode is on
  bool driver_registered = false;
  unsigned fonts_registered = 0;  // bit per font number
  int result = grOk;
  ViewPort view{0, 0, kWidth - 1, kHeight - 1, true};
  int color = 15;
  int bk_color = 0;
  int fill_pattern = kSolidFill;
  int fill_color = 15;
  int thickness = kNormWidth;
  int cp_x = 0, cp_y = 0;  // current position, viewport coordinates
  int font = kDefaultFont;
  int char_size = 1;
  // Horizontal and vertical text scale as fractions.
  int mult_x = 1, div_x = 1, mult_y = 1, div_y = 1;
  int horiz = kLeftText, vert = kTopText;
};

State& state();
void set_result(int code);
void reset_state();

// Absolute clip rectangle of the current viewport (the screen when clipping is off).
struct Clip {
  int x1, y1, x2, y2;
};
Clip clip_rect();

// Pixel writes in absolute screen coordinates, clipped to c.
void plot(int x, int y, int color, const Clip& c);
// A horizontal run x1..x2 of row y in the fill style.
void fill_span(int y, int x1, int x2, const Clip& c);
void solid_span(int y, int x1, int x2, int color, const Clip& c);
int read_pixel(int x, int y);
// A line in absolute coordinates in colour, one pixel wide.
void thin_line(int x1, int y1, int x2, int y2, int color, const Clip& c);
// A line in absolute coordinates in the current colour and thickness.
void styled_line(int x1, int y1, int x2, int y2, const Clip& c);

}  // namespace bgi::detail
