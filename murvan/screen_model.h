#pragma once
#include <cstdint>
#include <vector>

// The text screen as cells of a code page 437 byte and an attribute byte,
// with the teletype rules of the console (wrap at the right edge, scroll
// below the last row). The real terminal mirrors every change through a sink.

namespace murvan {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

// Receives every change of the model, to show it somewhere.
class ScreenSink {
 public:
  virtual ~ScreenSink() = default;
  virtual void cell_changed(int row, int column, Cell cell) = 0;
  virtual void scrolled() = 0;
  virtual void cleared(uint8_t attr) = 0;
  virtual void bell() = 0;
};

class ScreenModel {
 public:
  ScreenModel(int rows, int columns);

  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // Cells outside the screen read as a blank and ignore writes.
  Cell cell(int row, int column) const;
  void put_cell(int row, int column, Cell cell);

  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  // Positions outside the screen are pulled to its nearest edge.
  void locate(int row, int column);

  uint8_t attr = 7;
  int print_column = 0;

  // One byte through the teletype rules.
  void write_char(uint8_t code);
  void clear(uint8_t fill_attr);
  void scroll_up();

  void set_sink(ScreenSink* sink) { sink_ = sink; }
  // A new size (the terminal was resized): cells in both sizes are kept, new
  // ones blank, the cursor pulled inside. The sink is not told.
  void resize(int rows, int columns);
  // Replaces the contents without telling the sink (loading a saved screen).
  void load(const std::vector<Cell>& cells, int cursor_row, int cursor_column);
  const std::vector<Cell>& cells() const { return cells_; }

 private:
  int rows_;
  int columns_;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  std::vector<Cell> cells_;
  ScreenSink* sink_ = nullptr;
};

}  // namespace murvan
