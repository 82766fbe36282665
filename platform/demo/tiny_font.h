#pragma once
#include <cstdint>

// A 3 x 5 pixel font of capitals, digits and a few signs for the demo's labels.
namespace demo {
// 15 characters a glyph, rows top to bottom, '#' set; nullptr when absent.
const char* glyph(char c);
}  // namespace demo
