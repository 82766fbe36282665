#pragma once
#include <cstdint>

// The platform's own small lettering for its notices over the frame.

namespace vpc::detail {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// Whether the pixel (x, y) of the character's 5 x 7 cell is set.
bool glyph_pixel(char c, int x, int y);

}  // namespace vpc::detail
