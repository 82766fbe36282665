// The painter for terminals that place and colour cells: ANSI sequences,
// characters in the locale's encoding, and moves only where the cursor is not already.
#include <string>

#include "glyph_text.h"
#include "terminal_painter.h"

namespace murvan {
namespace {

// DOS colour order to ANSI colour order.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string cup(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

class EscapePainter : public TerminalPainter {
 public:
  EscapePainter(const ScreenModel& screen, TerminalSession& session, const TerminalAbilities& can,
                const std::vector<uint8_t>& known)
      : screen_(screen),
        session_(session),
        known_(known),
        out_(session.out()),
        colours_ok_(can.colours),
        cursor_visibility_ok_(can.shows_cursor),
        alt_screen_ok_(can.alternate_screen) {}

  bool shows_the_screen() const override { return true; }

  void cursor_at(int row, int column) override {
    term_known_ = true;
    column_known_ = true;
    term_row_ = row;
    term_column_ = column;
  }

  void draw_relative() override { relative_ = true; }

  void show_cursor() override {
    if (cursor_visibility_ok_) out_ += "\x1b[?25h";
  }
  void park(int row, int column) override { move(row, column); }
  void finish(int row, int column) override { move(row, column); }
  void leave_below(int row) override {
    if (row < screen_.rows()) return move(row + 1, 1);
    move(row, 1);
    out_ += "\r\n";
    if (!relative_) term_known_ = false;
  }
  void reset_colours() override { out_ += "\x1b[0m"; }

  void cell_changed(int row, int column, Cell cell) override {
    put(row, column, cell);
    if (out_.size() > 65536) session_.flush();
  }

  void scrolled() override {
    out_ += "\x1b[0m";
    last_attr_ = -1;
    if (moves_relative()) {
      move(screen_.rows(), 1);
      out_ += "\n";
      column_known_ = false;
      return;
    }
    out_ += cup(screen_.rows(), 1);
    out_ += "\n";
    term_known_ = false;
  }

  void cleared(uint8_t attr) override {
    relative_ = false;
    colour(attr);
    out_ += "\x1b[H\x1b[2J";
    cursor_at(1, 1);
  }

  void bell() override { out_ += "\a"; }

  void begin_overlay() override {
    // Without a second screen the window goes where it belongs on this one:
    // from there on the moves are absolute.
    if (!alt_screen_ok_) relative_ = false;
    if (!alt_screen_ok_ || session_.alternate_screen()) return;
    // Leaving the alternate screen puts the cursor back where it was.
    before_overlay_ = {term_known_, column_known_, term_row_, term_column_};
    session_.set_alternate_screen(true);
    last_attr_ = -1;
    repaint();
  }

  void end_overlay() override {
    if (!session_.alternate_screen()) return;
    session_.set_alternate_screen(false);
    last_attr_ = -1;
    term_known_ = false;
    if (relative_) {
      term_known_ = before_overlay_.known;
      column_known_ = before_overlay_.column_known;
      term_row_ = before_overlay_.row;
      term_column_ = before_overlay_.column;
    }
  }

  void resized() override {
    if (!relative_) term_known_ = false;
    if (!session_.alternate_screen()) return;
    // The alternate screen holds only what the model says: drawn afresh.
    out_ += "\x1b[0m\x1b[H\x1b[2J";
    last_attr_ = -1;
    repaint();
  }

  void stopping() override {
    session_.reset_look();
    last_attr_ = -1;
  }

  // The whole screen on the alternate screen; elsewhere only what this call drew.
  void continued(bool whole, const std::vector<uint8_t>& drawn) override {
    // Relative to a cursor the shell has moved since, a redraw would miss.
    if (relative_ && !whole) return;
    term_known_ = false;
    for (int r = 1; r <= screen_.rows(); ++r)
      for (int c = 1; c <= screen_.columns(); ++c) {
        const size_t i = static_cast<size_t>(r - 1) * screen_.columns() + (c - 1);
        if (whole || drawn[i]) put(r, c, screen_.cell(r, c));
      }
  }

 private:
  bool moves_relative() const { return relative_ && !session_.alternate_screen(); }

  void move(int row, int column) {
    if (moves_relative()) return move_relative(row, column);
    if (term_known_ && term_row_ == row && term_column_ == column) return;
    out_ += cup(row, column);
    cursor_at(row, column);
  }

  // Rows down by line feeds (which scroll at the bottom, as the lines drawn
  // do), up by cursor-up; the column from a carriage return.
  void move_relative(int row, int column) {
    if (term_row_ == row && column_known_ && term_column_ == column) return;
    if (row > term_row_) {
      // A line feed fills a new line with the colour set: none.
      if (last_attr_ != -1) out_ += "\x1b[0m";
      last_attr_ = -1;
      out_.append(static_cast<size_t>(row - term_row_), '\n');
      column_known_ = false;
    } else if (row < term_row_) {
      out_ += "\x1b[" + std::to_string(term_row_ - row) + "A";
    }
    if (!column_known_) {
      out_ += '\r';
      term_column_ = 1;
      column_known_ = true;
    }
    if (column > term_column_) out_ += "\x1b[" + std::to_string(column - term_column_) + "C";
    if (column < term_column_) out_ += "\x1b[" + std::to_string(term_column_ - column) + "D";
    term_row_ = row;
    term_column_ = column;
  }

  void colour(uint8_t attr) {
    if (last_attr_ == attr) return;
    last_attr_ = attr;
    if (!colours_ok_) return;
    const int fg = attr & 15, bg = (attr >> 4) & 7;
    out_ += "\x1b[0;";
    out_ += std::to_string(fg < 8 ? 30 + kAnsiColour[fg] : 90 + kAnsiColour[fg - 8]);
    out_ += ";";
    out_ += std::to_string(40 + kAnsiColour[bg]);
    if (attr & 0x80) out_ += ";5";
    out_ += "m";
  }

  void put(int row, int column, Cell cell) {
    move(row, column);
    colour(cell.attr);
    out_ += glyphs_.text_of(cell.ch);
    // After the last column the terminal waits to wrap: its cursor is not ours.
    if (column < screen_.columns())
      ++term_column_;
    else if (moves_relative())
      column_known_ = false;
    else
      term_known_ = false;
  }

  void repaint() {
    const size_t columns = static_cast<size_t>(screen_.columns());
    const bool all_known = known_.size() != static_cast<size_t>(screen_.rows()) * columns;
    for (int r = 1; r <= screen_.rows(); ++r) {
      out_ += cup(r, 1);
      for (int c = 1; c <= screen_.columns(); ++c) {
        const size_t at = static_cast<size_t>(r - 1) * columns + static_cast<size_t>(c - 1);
        if (!all_known && !known_[at]) {
          // Not known to be there: the terminal's own blank, in its own colours.
          if (last_attr_ != kDefaultLook) out_ += "\x1b[0m";
          last_attr_ = kDefaultLook;
          out_ += ' ';
          continue;
        }
        const Cell cell = screen_.cell(r, c);
        colour(cell.attr);
        out_ += glyphs_.text_of(cell.ch);
      }
    }
    term_known_ = false;
  }

  // last_attr_ for the terminal's own colours.
  static constexpr int kDefaultLook = -2;

  const GlyphText glyphs_;
  const ScreenModel& screen_;
  TerminalSession& session_;
  const std::vector<uint8_t>& known_;
  std::string& out_;
  const bool colours_ok_;
  const bool cursor_visibility_ok_;
  const bool alt_screen_ok_;
  // Where the terminal's cursor stands, when that is known.
  bool term_known_ = false;
  int term_row_ = 1, term_column_ = 1;
  // Where the screen's rows are is not known: rows count from the cursor's.
  bool relative_ = false;
  bool column_known_ = true;
  struct {
    bool known, column_known;
    int row, column;
  } before_overlay_{};
  int last_attr_ = -1;
};

}  // namespace

std::unique_ptr<TerminalPainter> make_escape_painter(const ScreenModel& screen,
                                                     TerminalSession& session,
                                                     const TerminalAbilities& can,
                                                     const std::vector<uint8_t>& known) {
  return std::make_unique<EscapePainter>(screen, session, can, known);
}

}  // namespace murvan
