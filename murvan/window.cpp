/*
 * Draws a framed window over the text screen and later puts the covered cells back, and carries
 * out the box and frame commands. Opening notes the colours and cursor, restores any window still
 * open, then places the new frame, copies the cells under it and paints. Closing writes that copy
 * back. window_state ties these steps together, so its position, size and saved cells must
 * describe one rectangle until the restore is done. The two commands keep no such copy.
 */
#include "window.h"

#include <algorithm>

#include "colour_names.h"
#include "console.h"
#include "string_primitives.h"

namespace murvan {

WindowState window_state;

namespace {

constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC',
               kHorizontal = '\xCD', kVertical = '\xBA';

// Puts text into cells in the current colours without moving the cursor, so
// that nothing wraps or scrolls.
void put_text(int row, int column, const std::string& s) {
  ScreenModel& screen = console().screen();
  for (size_t i = 0; i < s.size(); ++i)
    screen.put_cell(row, column + static_cast<int>(i), {static_cast<uint8_t>(s[i]), screen.attr});
}

// Runs before a window is painted or removed, since both end by returning to the colours and
// cursor noted here.
void remember_entry_state() {
  const Colours colours = current_colours();
  window_state.saved_fg = colours.fg;
  window_state.saved_bg = colours.bg;
  window_state.saved_cursor_row = cursor_row();
  window_state.saved_cursor_column = cursor_column();
}

// The frame takes width + 4 columns and n + 2 rows: a border and a blank on either side of the
// text, and a border row above and below.
WindowPlace draw_window(const std::vector<std::string>& all_lines, WindowRequest request) {
  WindowState& w = window_state;
  int column = request.column, row = request.row, fg = request.fg, bg = request.bg;
  w.open = true;
  std::vector<std::string> lines;
  for (const std::string& line : all_lines) {
    if (line.empty()) break;
    lines.push_back(line);
  }
  const int n = static_cast<int>(lines.size());
  int width = 0;
  for (const std::string& line : lines) width = std::max(width, static_cast<int>(line.size()));

  const int columns = screen_columns();
  const int rows = screen_rows();
  if (column == 0) column = (columns - width) / 2;
  if (row == 0) row = (rows - n) / 2;
  if (fg + bg == 0) {
    fg = 15;
    bg = 1;
  }
  // The right border stands at column + width + 3 and is kept one short of the last column: with
  // 80 columns and width 20, column 60 becomes 56 and the border stands in 79.
  if (column + width > columns - 5) column = columns - width - 4;
  if (row + n > rows - 1) row = rows - 1 - n;
  // Lines too wide for the screen are cut so that the frame still fits.
  if (column < 1) {
    column = 1;
    width = std::max(0, columns - 4);
    for (std::string& line : lines) line = left(line, width);
  }
  row = std::max(row, 1);

  w.column = column;
  w.row = row;
  w.width = width;
  w.lines = n;
  // Cells are read before anything is painted, in the same order and bounds that
  // restore_covered_cells walks with its single index.
  w.saved.clear();
  for (int r = row; r <= row + n + 1; ++r)
    for (int c = column; c <= column + width + 3; ++c) w.saved.push_back(read_cell(r, c));

  console().begin_overlay();
  set_colour(fg, bg);
  const std::string bar(static_cast<size_t>(width) + 2, kHorizontal);
  put_text(row, column, kTopLeft + bar + kTopRight);
  for (int i = 1; i <= n; ++i) {
    const std::string& line = lines[static_cast<size_t>(i - 1)];
    put_text(row + i, column,
             std::string{kVertical, ' '} + line +
                 std::string(static_cast<size_t>(width) - line.size(), ' ') +
                 std::string{' ', kVertical});
  }
  put_text(row + n + 1, column, kBottomLeft + bar + kBottomRight);
  set_colour(w.saved_fg, w.saved_bg);
  locate(w.saved_cursor_row, w.saved_cursor_column);
  return {column, row, fg, bg};
}

void restore_covered_cells() {
  const WindowState& w = window_state;
  ScreenModel& screen = console().screen();
  console().restoring(true);
  size_t i = 0;
  for (int r = w.row; r <= w.row + w.lines + 1; ++r)
    for (int c = w.column; c <= w.column + w.width + 3; ++c) screen.put_cell(r, c, w.saved[i++]);
  console().restoring(false);
}

}  // namespace

Colours current_colours() {
  const uint8_t attr = console().screen().attr;
  // Bit 7 adds 16 to the foreground: attribute 0x9E gives fg 14 + 16 = 30 and bg 1.
  return {(attr & 15) + ((attr & 0x80) ? 16 : 0), (attr >> 4) & 7};
}

WindowPlace open_window(const std::vector<std::string>& lines, WindowRequest request) {
  remember_entry_state();
  // Must precede draw_window, which overwrites the position, size and cells needed here.
  if (window_state.open) restore_covered_cells();
  return draw_window(lines, request);
}

void close_window() {
  WindowState& w = window_state;
  remember_entry_state();
  if (!w.open) {
    write_line("No window on screen.");
    return;
  }
  restore_covered_cells();
  locate(w.saved_cursor_row, w.saved_cursor_column);
  set_colour(w.saved_fg, w.saved_bg);
  w.saved.clear();
  w.open = false;
  console().end_overlay();
}

int box_command(const CommandTail& tail) {
  std::string rest = substring(tail.raw, tail.split, -1);
  int coords[4];
  coords[0] = nearest_int(number_prefix(rest));
  for (int i = 1; i < 4; ++i) {
    // Positions count from 1. Without another comma rest stays as it is and the same number is
    // read again: a lone 5 gives 5, 5, 5, 5, which draws nothing.
    const int comma = find(rest, ",");
    if (comma > 0) rest = substring(rest, comma + 1, -1);
    coords[i] = nearest_int(number_prefix(rest));
  }
  // The colour pair opens at the first comma after the Y2 text.
  const int y2_start = static_cast<int>(tail.raw.size() - rest.size()) + 1;
  int fg = 0, bg = 0;
  // For raw text 1,2,30,10,14,1 rest is 10,14,1, so y2_start is 14 - 7 + 1 = 8. A refused pair
  // ends the command before any drawing.
  if (!split_colour_pair(tail.raw, y2_start, 15, 0, fg, bg)) {
    undefined_colour();
    return 0;
  }
  // Coordinates are pulled onto the screen; a box without inside width or
  // with its rows upside down draws nothing.
  const int columns = screen_columns(), rows = screen_rows();
  const int x1 = std::clamp(coords[0], 1, columns);
  const int y1 = std::clamp(coords[1], 1, rows);
  // x2 lies one past the right border, hence the extra column: x1 = 1 and x2 = 81 on 80 columns
  // give 78 inside cells and a box from 1 to 80.
  const int x2 = std::clamp(coords[2], 1, columns + 1);
  const int y2 = std::clamp(coords[3], 1, rows);
  if (x2 < x1 + 2 || y2 < y1) return 0;

  set_colour(fg, bg);
  const size_t inside = static_cast<size_t>(x2 - x1 - 2);
  locate(y1, x1);
  write_text(kTopLeft + std::string(inside, kHorizontal));
  write_line(std::string(1, kTopRight));
  for (int r = y1 + 1; r <= y2 - 1; ++r) {
    locate(r, x1);
    write_text(kVertical + std::string(inside, ' '));
    write_line(std::string(1, kVertical));
  }
  locate(y2, x1);
  write_text(kBottomLeft + std::string(inside, kHorizontal));
  write_line(std::string(1, kBottomRight));
  set_colour(7, 0);
  return 0;
}

// When the text is refused, the colours are not reset here.
int frame_command(const CommandTail& tail) {
  std::string text;
  if (!quoted_text_in_colour(tail.raw, text)) return 0;
  frame_line(text);
  set_colour(7, 0);
  return 0;
}

}  // namespace murvan
