#pragma once
#include <memory>
#include <string>
#include <vector>

#include "console.h"
#include "speaker_module.h"
#include "terminal_input.h"
#include "terminal_painter.h"
#include "terminal_session.h"

// The console on the user's terminal: the session (devices, signals, the
// shadow), the input (keys, mouse) and the painter chosen for the output,
// with the platform's speaker and clock. It starts the call from what is
// known of the screen, keeps count of which cells it knows, and ends it.

namespace murvan {

class TerminalConsole : public Console, private ScreenSink, private InputEvents {
 public:
  // reads_keys: the command waits for keys, so type-ahead belongs to it.
  // places_cursor: the command sets the cursor before it uses it, so where
  // the terminal's cursor stands now is not needed.
  // draws_at_cursor: what the command draws goes where the cursor is, so
  // with the cursor's row unknown it can be drawn relative to it.
  TerminalConsole(bool reads_keys, bool places_cursor, bool draws_at_cursor);
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // Ends the call: the terminal as it was, the shadow saved, the exit code.
  [[noreturn]] void finish(int code);

  ScreenModel& screen() override { return *screen_; }
  void show_cursor() override;
  std::string poll_key() override;
  std::string read_char() override;
  bool input_ended() override;
  bool mouse_reset() override;
  bool mouse_left_down() override;
  bool mouse_right_down() override;
  int mouse_row() override;
  void mouse_move_to(int column, int row) override;
  bool mouse_clicked_at(int& row, int& column) override;
  void speaker_on(uint16_t divisor) override;
  void speaker_off() override;
  void wait_ticks(unsigned n) override;
  uint32_t bios_ticks() override;
  void idle() override;
  void begin_overlay() override;
  void end_overlay() override;
  void restoring(bool on) override { restoring_ = on; }
  void unanswered() override { unanswered_ = true; }
  void note(const std::string& line) override { notes_ += "murvan: " + line + "\n"; }
  bool resized() override {
    const bool was = resized_;
    resized_ = false;
    return was;
  }

 private:
  // What the model changes: counted here, shown by the painter.
  void cell_changed(int row, int column, Cell cell) override;
  void scrolled() override;
  void cleared(uint8_t attr) override;
  void bell() override;

  void before_read() override;
  [[noreturn]] void interrupted() override;

  void choose_painter();
  bool query_serves_nothing() const;
  bool can_ask_early() const;
  void load_screen();
  bool load_console_cells(int rows, int columns);
  bool query_cursor(int& row, int& column);
  void park_cursor();
  int lowest_drawn_row() const;
  void suspend();
  void take_new_size();
  void ensure_platform();
  bool open_audio();
  void restore_terminal();
  void save_screen();

  const bool reads_keys_;
  const bool places_cursor_;
  const bool draws_at_cursor_;
  bool relative_ = false;
  bool unanswered_query_ = false;
  TerminalSession session_;
  TerminalInput input_;
  std::unique_ptr<ScreenModel> screen_;
  std::unique_ptr<TerminalPainter> painter_;
  bool can_query_cursor_ = false;
  // Cells this call has drawn (what a redraw after a stop repeats).
  std::vector<uint8_t> drawn_;
  // Cells whose contents on the terminal this program knows.
  std::vector<uint8_t> known_;
  std::vector<uint8_t> known_under_window_;
  bool window_open_ = false;
  bool restoring_ = false;
  bool resized_ = false;
  bool unanswered_ = false;
  std::string notes_;

  bool platform_ = false;
  const MurvanSpeakerApi* api_ = nullptr;
  int audio_state_ = -1;  // not tried, no device, open
  bool speaker_ = false;
};

}  // namespace murvan
