#pragma once
#include <climits>
#include <cstdint>
#include <string>

#include "screen_model.h"

// The text console every command draws and reads through. Two devices stand
// behind it: the user's terminal and an in-memory console for the rule tests.

namespace murvan {

// Device side of the console: input, speaker, clock and the pop-up overlay.
class Console {
 public:
  virtual ~Console() = default;
  virtual ScreenModel& screen() = 0;

  virtual void show_cursor() = 0;
  // A waiting key, or empty; extended keys as 0 and their scan code.
  virtual std::string poll_key() = 0;
  // One byte of input, waiting for it; empty at the end of redirected input.
  virtual std::string read_char() = 0;
  // True once no key can ever arrive (redirected input at its end).
  virtual bool input_ended() = 0;

  virtual bool mouse_reset() = 0;
  virtual bool mouse_left_down() = 0;
  virtual bool mouse_right_down() = 0;
  virtual int mouse_row() = 0;
  virtual void mouse_move_to(int column, int row) = 0;
  // Where the last click came, in screen cells, where the device knows that.
  virtual bool mouse_clicked_at(int&, int&) { return false; }

  // Timer channel 2 with this divisor, speaker on; and off again.
  virtual void speaker_on(uint16_t divisor) = 0;
  virtual void speaker_off() = 0;
  // Returns after the BIOS tick count has changed n times.
  virtual void wait_ticks(unsigned n) = 0;
  virtual uint32_t bios_ticks() = 0;
  // Sleeps until input may have arrived or the clock moved on.
  virtual void idle() = 0;

  // A pop-up window is about to cover the screen, or has just been removed.
  virtual void begin_overlay() {}
  virtual void end_overlay() {}
  // The cells under a closing window are being given back.
  virtual void restoring(bool) {}
  // True once after the screen took a new size (already in the model).
  virtual bool resized() { return false; }
  // A question or menu ended without an answer, as no key can come: the
  // device says so where the user sees it.
  virtual void unanswered() {}
  // A line for stderr, after the screen: what the user must know of the call.
  virtual void note(const std::string&) {}
};

void set_console(Console* console);
Console& console();

// Leaves a coordinate or colour as it is.
inline constexpr int kKeep = INT_MIN;

int screen_columns();
int screen_rows();
int cursor_row();
int cursor_column();
void locate(int row, int column = kKeep);
void show_cursor();
void set_colour(int fg, int bg = kKeep);
void write_text(const std::string& s);
void write_line(const std::string& s);
void tab_to(int n);
Cell read_cell(int row, int column);
void clear_screen();
void beep();
std::string poll_key();
std::string read_char();
bool input_ended();
// The exit code of a question or menu that no key can answer (0, as after an
// undefined colour), once the console has been told.
int no_answer();
bool mouse_reset();
bool mouse_left_down();
bool mouse_right_down();
int mouse_row();
void mouse_move_to(int column, int row);
void tone(int frequency, int ticks);
float seconds_since_midnight();
void idle();

// Seconds in a BIOS day: where seconds_since_midnight wraps to 0.
float seconds_per_day();

// The centred line and the framed line of text.
void center_line(const std::string& s);
void frame_line(const std::string& s);

}  // namespace murvan
