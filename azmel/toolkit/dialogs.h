#pragma once
#include <string>

namespace azmel {

// Modal dialog boxes. Each saves the screen under its window and puts it back
// when it closes (except the "One moment please ..." box of askPlayerCount).
// Coordinates are relative to the current viewport.

// Draws a dialog window (x1, y1)-(x2, y2): white body, 3-pixel outline and a
// 20-pixel title bar in the window colour, title centred on the bar's top.
void drawDialogWindow(int x1, int y1, int x2, int y2, int colour, const char* title);

bool askYesNo(int x, int y, const char* message);
// The result box; with sound on, the right- or wrong-answer tune plays.
void showResult(bool good, const char* first, const char* second, bool sound);
int askPlayerCount(int x, int y, const char* message);
std::string askText(int x, int y, const char* prompt);  // up to 30 characters
// Edits one player's name (player 1..4, in the title) in place.
void askPlayerName(int player, std::string& name);

}  // namespace azmel
