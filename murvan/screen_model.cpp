/*
 * Holds the screen as one vector, row after row, with 1-based positions, and moves the cursor as a
 * teletype would. A written character goes through put_cell, which stores it and tells the sink,
 * while clear and scroll_up change the vector themselves and report it in a single call. The
 * cursor is kept inside the screen throughout.
 */
#include "screen_model.h"

#include <algorithm>

namespace murvan {

ScreenModel::ScreenModel(int rows, int columns)
    : rows_(std::max(rows, 1)),
      columns_(std::max(columns, 1)),
      cells_(static_cast<size_t>(rows_) * static_cast<size_t>(columns_)) {}

Cell ScreenModel::cell(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return {};
  // Row 2, column 3 on 80 columns is index 80 + 2 = 82.
  return cells_[static_cast<size_t>(row - 1) * columns_ + (column - 1)];
}

void ScreenModel::put_cell(int row, int column, Cell cell) {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return;
  cells_[static_cast<size_t>(row - 1) * columns_ + (column - 1)] = cell;
  if (sink_) sink_->cell_changed(row, column, cell);
}

void ScreenModel::locate(int row, int column) {
  cursor_row_ = std::clamp(row, 1, rows_);
  cursor_column_ = std::clamp(column, 1, columns_);
}

void ScreenModel::write_char(uint8_t code) {
  switch (code) {
    case 7:
      if (sink_) sink_->bell();
      return;
    case 8:
      if (cursor_column_ > 1) --cursor_column_;
      return;
    case 10:
      if (cursor_row_ == rows_)
        scroll_up();
      else
        ++cursor_row_;
      return;
    case 13:
      cursor_column_ = 1;
      return;
    default:
      break;
  }
  // Low codes show their glyph but keep the colours already in the cell.
  const uint8_t cell_attr = code >= 32 ? attr : cell(cursor_row_, cursor_column_).attr;
  put_cell(cursor_row_, cursor_column_, {code, cell_attr});
  // Wraps as soon as the last column is filled, not at the next character, so a glyph in the
  // bottom right cell scrolls the screen at once.
  if (++cursor_column_ > columns_) {
    cursor_column_ = 1;
    if (cursor_row_ == rows_)
      scroll_up();
    else
      ++cursor_row_;
  }
}

void ScreenModel::clear(uint8_t fill_attr) {
  std::fill(cells_.begin(), cells_.end(), Cell{' ', fill_attr});
  cursor_row_ = cursor_column_ = 1;
  if (sink_) sink_->cleared(fill_attr);
}

void ScreenModel::scroll_up() {
  std::copy(cells_.begin() + columns_, cells_.end(), cells_.begin());
  // The new last row is blank with attribute 7, whatever attr holds.
  std::fill(cells_.end() - columns_, cells_.end(), Cell{});
  if (sink_) sink_->scrolled();
}

void ScreenModel::resize(int rows, int columns) {
  rows = std::max(rows, 1);
  columns = std::max(columns, 1);
  std::vector<Cell> cells(static_cast<size_t>(rows) * static_cast<size_t>(columns));
  for (int r = 1; r <= std::min(rows, rows_); ++r)
    for (int c = 1; c <= std::min(columns, columns_); ++c)
      cells[static_cast<size_t>(r - 1) * columns + (c - 1)] = cell(r, c);
  // Replaced only now, since cell() above reads the old contents by the old size.
  cells_ = std::move(cells);
  rows_ = rows;
  columns_ = columns;
  locate(cursor_row_, cursor_column_);
}

void ScreenModel::load(const std::vector<Cell>& cells, int cursor_row, int cursor_column) {
  // Contents with another number of cells are ignored, but the cursor is still moved.
  if (cells.size() == cells_.size()) cells_ = cells;
  locate(cursor_row, cursor_column);
}

}  // namespace murvan
