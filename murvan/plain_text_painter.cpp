// The painter for a terminal without cursor moves (TERM=dumb) or no
// terminal at all: the rows as lines of text, without colours or trailing
// blanks, each written when it leaves the screen or the call waits or ends.
#include <algorithm>
#include <string>

#include "glyph_text.h"
#include "terminal_painter.h"

namespace murvan {
namespace {

class PlainTextPainter : public TerminalPainter {
 public:
  PlainTextPainter(const ScreenModel& screen, TerminalSession& session, bool on_terminal)
      : screen_(screen),
        session_(session),
        on_terminal_(on_terminal),
        cells_(static_cast<size_t>(screen.rows()) * screen.columns()),
        rows_touched_(static_cast<size_t>(screen.rows()), false) {}

  bool shows_the_screen() const override { return false; }
  void cursor_at(int, int) override {}
  void draw_relative() override {}
  void show_cursor() override {}
  // A terminal without cursor moves: what is to be answered must be seen.
  void park(int, int) override {
    if (on_terminal_) write_touched_rows();
  }
  void finish(int, int) override { write_touched_rows(); }
  void leave_below(int) override {}
  void reset_colours() override {}

  void cell_changed(int row, int column, Cell cell) override {
    cells_[static_cast<size_t>(row - 1) * screen_.columns() + (column - 1)] = cell;
    rows_touched_[static_cast<size_t>(row - 1)] = true;
  }

  void scrolled() override {
    // The top row leaves the screen: written out as it goes.
    const size_t columns = static_cast<size_t>(screen_.columns());
    if (rows_touched_.front()) write_row(1);
    rows_touched_.erase(rows_touched_.begin());
    rows_touched_.push_back(false);
    std::copy(cells_.begin() + columns, cells_.end(), cells_.begin());
    std::fill(cells_.end() - columns, cells_.end(), Cell{});
  }

  void cleared(uint8_t) override {
    std::fill(cells_.begin(), cells_.end(), Cell{});
    std::fill(rows_touched_.begin(), rows_touched_.end(), false);
  }

  void bell() override {
    if (on_terminal_) session_.out() += "\a";
  }

  // Lines of text have no second screen to open a window on, and keep
  // the size and the lines they have.
  void begin_overlay() override {}
  void end_overlay() override {}
  void resized() override {}
  void stopping() override {}
  void continued(bool, const std::vector<uint8_t>&) override {}

 private:
  // Dark letters on a light bar: how the screen marks what is selected.
  static bool selected_look(uint8_t attr) { return (attr & 0x0F) == 0 && (attr & 0x70) != 0; }

  void write_row(int row) {
    const size_t columns = static_cast<size_t>(screen_.columns());
    const Cell* cells = &cells_[static_cast<size_t>(row - 1) * columns];
    std::string text;
    for (size_t c = 0; c < columns; ++c) {
      uint8_t ch = cells[c].ch;
      if (ch == 0 || ch == 0xFF) ch = ' ';
      // Without colours the bar is invisible: a '>' in the blank before it.
      if (ch == ' ' && c + 1 < columns && selected_look(cells[c + 1].attr) &&
          !selected_look(cells[c].attr))
        ch = '>';
      text += glyphs_.text_of(ch);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    session_.out() += text + "\n";
  }

  void write_touched_rows() {
    const auto first = std::find(rows_touched_.begin(), rows_touched_.end(), true);
    if (first == rows_touched_.end()) return;
    const auto last = std::find(rows_touched_.rbegin(), rows_touched_.rend(), true);
    const int from = static_cast<int>(first - rows_touched_.begin()) + 1;
    const int to = static_cast<int>(rows_touched_.rend() - last);
    for (int r = from; r <= to; ++r) write_row(r);
    // Written rows are written again only when they change.
    std::fill(rows_touched_.begin(), rows_touched_.end(), false);
    session_.flush();
  }

  const GlyphText glyphs_;
  const ScreenModel& screen_;
  TerminalSession& session_;
  const bool on_terminal_;
  std::vector<Cell> cells_;
  std::vector<bool> rows_touched_;
};

}  // namespace

std::unique_ptr<TerminalPainter> make_plain_text_painter(const ScreenModel& screen,
                                                         TerminalSession& session,
                                                         bool on_terminal) {
  return std::make_unique<PlainTextPainter>(screen, session, on_terminal);
}

}  // namespace murvan
