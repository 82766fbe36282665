#pragma once
#include <string>

#include "canvas16.h"

namespace azpic {

// Neon-tube lettering of our own: each glyph is a few strokes on a grid 8 units
// tall (cap height 0..8, lower case 4..8), drawn as glowing tubes.
struct NeonStyle {
  double unit;      // pixels per grid unit
  uint8_t glow, tube, core;
  double glowRadius, tubeRadius, coreRadius;
};

// Width of a text in pixels, and drawing it with its top-left at (x, y).
double neonWidth(const std::string& text, const NeonStyle& style);
void drawNeon(Canvas& canvas, const std::string& text, double x, double y, const NeonStyle& style);
void drawNeonCentred(Canvas& canvas, const std::string& text, double centreX, double y,
                     const NeonStyle& style);

}  // namespace azpic
