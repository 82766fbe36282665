#pragma once
#include <string>

// Modal dialog boxes. Each saves the screen under its window and puts it back
// when it closes (except the "One moment please ..." box of askPlayerCount).
// Coordinates are relative to the current viewport.

// Draws a dialog window (x1, y1)-(x2, y2): white body, 3-pixel outline and a
// 20-pixel title bar in the window colour, title centred on the bar's top.
void drawDialogWindow(int x1, int y1, int x2, int y2, int colour, const char* title);

bool askYesNo(int x, int y, const char* message);
void showResult(bool good, const char* first, const char* second);
int askPlayerCount(int x, int y, const char* message);
std::string askText(int x, int y, const char* prompt);  // up to 30 characters
void askPlayerName(int player);                         // edits playerNames[player - 1]
