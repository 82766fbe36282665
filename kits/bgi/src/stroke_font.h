#pragma once
#include <cstdint>

// Stroke tables of the built-in fonts, generated from the Hershey data.
namespace bgi::detail {

struct StrokeGlyph {
  int8_t left, right;  // bearings: the advance is right - left
  uint16_t first;      // index of the first vertex in the font's coords
  uint16_t count;      // vertices; (-128, -128) lifts the pen
};

struct StrokeFont {
  const char* name;
  int8_t cap_top;             // y of the top of a capital
  int8_t baseline;            // y of the baseline (y grows downwards)
  const StrokeGlyph* glyphs;  // ASCII 32..126
  const int8_t* coords;       // x, y pairs
};

extern const StrokeFont futural_font;    // simplex sans: Small and the default font
extern const StrokeFont futuram_font;    // duplex sans: SansSerif
extern const StrokeFont rowmant_font;    // triplex roman: Triplex
extern const StrokeFont gothiceng_font;  // gothic: Gothic
extern const StrokeFont scriptc_font;    // complex script: Triplex Script

}  // namespace bgi::detail
