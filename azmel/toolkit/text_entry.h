#pragma once
#include <string>

namespace azmel {

// The one-line text editor of the dialogs: keys straight from the keyboard,
// Enter or Esc ends (both keep the text), Backspace erases, a full line beeps.
// The line is full at limit characters, or when the next one and the cursor
// would reach past x = right (the edge of the editor's window).
inline constexpr int kNoRightEdge = 1 << 30;
void editLine(std::string& text, int x, int y, int background, int limit, int right = kNoRightEdge);

// Fills a bar of the text's size at (x, y) in colour and draws the text on it
// in the current colour; the fill settings are kept.
void drawTextOnBar(int x, int y, const char* text, int colour);
// The same at the current position, which moves past the text.
void drawTextOnBarHere(const char* text, int colour);

}  // namespace azmel
