#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "screen_model.h"
#include "terminal_abilities.h"
#include "terminal_session.h"

// How the model's changes reach the terminal: one painter for the whole
// call, chosen once by what the output can show. Escape sequences place and
// colour each cell; a terminal without cursor moves, or a file, gets the
// rows as lines of text.

namespace murvan {

class TerminalPainter : public ScreenSink {
 public:
  // True when the terminal shows the model's cells where they are: worth a
  // shadow for the next call, and following the window's size. Lines of
  // text keep the size they started with.
  virtual bool shows_the_screen() const = 0;

  // The terminal's cursor stands here now (unknown until told).
  virtual void cursor_at(int row, int column) = 0;
  // The terminal did not say where its cursor is: the model's rows count from
  // the cursor's, and moves are relative to it until the screen is cleared.
  virtual void draw_relative() = 0;
  virtual void show_cursor() = 0;
  // While the command waits: what is to be answered is seen, the cursor
  // stands where the model's is.
  virtual void park(int row, int column) = 0;
  // The call ends with the model's cursor here.
  virtual void finish(int row, int column) = 0;
  // Ctrl-C or a stop outside a window: the cursor to the start of the line
  // below `row`, scrolling when that is the last, so that what the shell
  // writes next does not land in what was drawn.
  virtual void leave_below(int row) = 0;
  // The colours back to the terminal's own at the end of the call.
  virtual void reset_colours() = 0;

  // A pop-up window opens or closes: on the alternate screen where there is one.
  virtual void begin_overlay() = 0;
  virtual void end_overlay() = 0;
  // The model took the terminal's new size.
  virtual void resized() = 0;
  // Around a stop: the terminal's look as it was found, and the screen back
  // on continuing (all of it, or the cells this call drew).
  virtual void stopping() = 0;
  virtual void continued(bool whole, const std::vector<uint8_t>& drawn) = 0;
};

// known: which cells hold what the terminal shows; a screen drawn afresh
// shows the others as the terminal's own blank.
std::unique_ptr<TerminalPainter> make_escape_painter(const ScreenModel& screen,
                                                     TerminalSession& session,
                                                     const TerminalAbilities& can,
                                                     const std::vector<uint8_t>& known);
// on_terminal: a terminal without cursor moves, not a file: a question is
// shown before it waits, and the bell rings.
std::unique_ptr<TerminalPainter> make_plain_text_painter(const ScreenModel& screen,
                                                         TerminalSession& session,
                                                         bool on_terminal);

}  // namespace murvan
