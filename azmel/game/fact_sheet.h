#pragma once
#include <string>
#include <vector>

namespace azmel {

// One ceremony drawn as a fact sheet box of 540 x 220 pixels.

// The text lines of the sheet's body, top to bottom (absent ties, supporting
// awards and songs take no line).
std::vector<std::string> factSheetLines(int recordNumber);

// Draws record n with the box's top-left corner at (x, y) on the screen.
void drawFactSheet(int recordNumber, int x, int y);

}  // namespace azmel
