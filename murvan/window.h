#pragma once
#include <string>
#include <vector>

#include "command_tail.h"
#include "screen_model.h"

// The pop-up window that covers part of the screen and gives it back, and the
// BOX and FRAME commands.

namespace murvan {

struct WindowState {
  bool open = false;
  int column = 0;
  int row = 0;
  int width = 0;
  int lines = 0;
  std::vector<Cell> saved;  // (width + 4) x (lines + 2), row by row
  int saved_fg = 7;
  int saved_bg = 0;
  int saved_cursor_row = 1;
  int saved_cursor_column = 1;
};
extern WindowState window_state;

struct Colours {
  int fg;
  int bg;
};
Colours current_colours();

// Where a window is wanted: column or row 0 centres it, fg + bg == 0 takes
// white on blue.
struct WindowRequest {
  int column = 0;
  int row = 0;
  int fg = 0;
  int bg = 0;
};
// Where it went (pulled onto the screen) and in which colours.
struct WindowPlace {
  int column;
  int row;
  int fg;
  int bg;
};

// Opens the window over the lines up to the first empty one; an open window
// is closed first.
WindowPlace open_window(const std::vector<std::string>& lines, WindowRequest request);
// Gives the covered cells back, or says there is no window.
void close_window();

int box_command(const CommandTail& tail);
int frame_command(const CommandTail& tail);

}  // namespace murvan
