#include "console.h"

#include <vpc/clock.h>

#include <cstdlib>

namespace murvan {
namespace {
// Not owned: the console must outlive its use here.
Console* active = nullptr;
constexpr float kBiosTicksPerSecond = 18.206481f;
}  // namespace

void set_console(Console* c) {
  active = c;
}
Console& console() {
  return *active;
}

int screen_columns() {
  return active->screen().columns();
}
int screen_rows() {
  return active->screen().rows();
}
int cursor_row() {
  return active->screen().cursor_row();
}
int cursor_column() {
  return active->screen().cursor_column();
}

void locate(int row, int column) {
  ScreenModel& s = active->screen();
  s.locate(row == kKeep ? s.cursor_row() : row, column == kKeep ? s.cursor_column() : column);
}

void show_cursor() {
  active->show_cursor();
}

void set_colour(int fg, int bg) {
  uint8_t& attr = active->screen().attr;
  // Bits 4 to 6, the background, are kept. Colours 20 and 1 give 0x84 here and 0x94 after the next
  // line.
  if (fg != kKeep) attr = static_cast<uint8_t>((attr & 0x70) | (fg & 15) | ((fg & 16) ? 0x80 : 0));
  // The background has three bits, so 9 becomes 1; 0x8F keeps the foreground and blink.
  if (bg != kKeep) attr = static_cast<uint8_t>((attr & 0x8F) | ((bg & 7) << 4));
}

void write_text(const std::string& s) {
  ScreenModel& screen = active->screen();
  for (char c : s) screen.write_char(static_cast<uint8_t>(c));
  // Counts bytes written since the last write_line, not the cursor's column: locate leaves it
  // alone.
  screen.print_column += static_cast<int>(s.size());
}

void write_line(const std::string& s) {
  write_text(s);
  ScreenModel& screen = active->screen();
  screen.write_char(13);
  screen.write_char(10);
  screen.print_column = 0;
}

void tab_to(int n) {
  // n counts from 1 and print_column from 0, so tab_to(5) on a new line writes 4 spaces.
  const int spaces = n - active->screen().print_column - 1;
  if (spaces > 0) write_text(std::string(static_cast<size_t>(spaces), ' '));
}

Cell read_cell(int row, int column) {
  return active->screen().cell(row, column);
}

void clear_screen() {
  ScreenModel& screen = active->screen();
  screen.clear(screen.attr);
}

void beep() {
  active->screen().write_char(7);
}
std::string poll_key() {
  return active->poll_key();
}
std::string read_char() {
  return active->read_char();
}
bool input_ended() {
  return active->input_ended();
}
int no_answer() {
  active->unanswered();
  return 0;
}
bool mouse_reset() {
  return active->mouse_reset();
}
bool mouse_left_down() {
  return active->mouse_left_down();
}
bool mouse_right_down() {
  return active->mouse_right_down();
}
int mouse_row() {
  return active->mouse_row();
}
void mouse_move_to(int column, int row) {
  active->mouse_move_to(column, row);
}

void tone(int frequency, int ticks) {
  // Also keeps the divisor within 16 bits and the division away from zero: 37 gives 32162.
  if (frequency < 37) return;
  active->speaker_on(static_cast<uint16_t>(1190000 / frequency));
  active->wait_ticks(static_cast<unsigned>(std::abs(ticks)));
  // A negative length waits just as long but leaves the speaker on.
  if (ticks >= 0) active->speaker_off();
}

float seconds_since_midnight() {
  return static_cast<float>(active->bios_ticks()) / kBiosTicksPerSecond;
}

float seconds_per_day() {
  return static_cast<float>(vpc::kTicksPerDay) / kBiosTicksPerSecond;
}

void idle() {
  active->idle();
}

void center_line(const std::string& s) {
  const int length = static_cast<int>(s.size());
  // The bound keeps the computed column at 1 or more: on 80 columns, 78 characters start at column
  // 1, while 79 are written from the cursor.
  if (length < screen_columns() - 1) {
    locate(kKeep, (screen_columns() - length) / 2);
    write_line(s);
  } else {
    write_line(s);
  }
}

void frame_line(const std::string& s) {
  // The two extra bytes match the spaces around the text, so all three lines have equal length and
  // centre alike.
  const std::string bar(s.size() + 2, static_cast<char>(205));
  center_line("\xC9" + bar + "\xBB");
  center_line("\xBA " + s + " \xBA");
  center_line("\xC8" + bar + "\xBC");
}

}  // namespace murvan
