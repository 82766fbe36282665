#pragma once
#include <string>

#include "canvas.h"

// The disk's own pixel lettering (5 x 7 cells) for texts painted into pictures.
namespace kdisk {

// Seven rows of five characters ('#' set), top row first; null for unknown characters.
const char* glyphRows(char c);

// Characters other than blanks that were painted without a glyph since the start;
// the builder refuses to write a disk with a letter silently missing.
int missingGlyphs();

// Width in pixels of a text at a scale (cells 6 x scale wide, no trailing gap).
int textWidth(const std::string& text, int scale);

// Colour per glyph pixel: (row 0..7*scale-1 from the top, column) -> palette index.
using ShadeFn = uint8_t (*)(int row, int height, int col);

// Draws a text with its top-left corner at (x, y); each glyph pixel becomes a
// scale x scale block coloured by shadeFn (or colour when shadeFn is null).
void paintText(Image& img, const std::string& text, int x, int y, int scale, uint8_t colour,
               ShadeFn shadeFn = nullptr);
// Text with a one-pixel dark outline and a drop shadow, the look of every caption.
void paintCaption(Image& img, const std::string& text, int x, int y, int scale, uint8_t colour,
                  uint8_t edge, ShadeFn shadeFn = nullptr);

}  // namespace kdisk
