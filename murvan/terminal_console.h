#pragma once
#include <termios.h>
#include <unistd.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "console.h"
#include "key_decoder.h"
#include "shadow_file.h"
#include "speaker_module.h"

// The console on the user's terminal: cells drawn with ANSI sequences in
// UTF-8, keys read in raw mode, the xterm mouse, the platform's speaker and
// clock, and a shadow of the screen kept between calls.

namespace murvan {

class TerminalConsole : public Console, private ScreenSink {
 public:
  // reads_keys: the command waits for keys, so type-ahead belongs to it.
  // places_cursor: the command sets the cursor before it uses it, so where
  // the terminal's cursor stands now is not needed.
  TerminalConsole(bool reads_keys, bool places_cursor);
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;
  ~TerminalConsole() override;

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
  void speaker_on(uint16_t divisor) override;
  void speaker_off() override;
  void wait_ticks(unsigned n) override;
  uint32_t bios_ticks() override;
  void idle() override;
  void begin_overlay() override;
  void end_overlay() override;
  void restoring(bool on) override { restoring_ = on; }
  bool resized() override {
    const bool was = resized_;
    resized_ = false;
    return was;
  }

 private:
  void cell_changed(int row, int column, Cell cell) override;
  void scrolled() override;
  void cleared(uint8_t attr) override;
  void bell() override;

  void open_devices();
  void read_abilities();
  void read_shadow();
  bool query_serves_nothing() const;
  bool can_ask_early() const;
  void load_screen();
  bool load_console_cells(int rows, int columns);
  // Sends the cursor question; false when keys wait and it must not be asked.
  bool send_cursor_query();
  bool query_cursor(int& row, int& column);
  void enter_raw();
  void leave_raw();
  void flush();
  void emit_move(int row, int column);
  void emit_attr(uint8_t attr);
  void repaint();
  // Reads what input there is, waiting up to timeout_ms (-1: until some comes).
  bool read_input(int fd, int timeout_ms);
  void take_decoded();
  void take_redirected(const char* bytes, size_t n);
  bool next_key(std::string& key);
  void ensure_platform();
  bool open_audio();
  [[noreturn]] void interrupted();
  void restore_terminal();
  void end_mouse_reports();
  void save_screen();
  void park_cursor();
  void handle_signals();
  void suspend();
  void take_new_size();
  void redraw(bool whole);
  void write_plain_row(int row);
  void write_plain_text();

  bool reads_keys_;
  bool places_cursor_;
  std::unique_ptr<ScreenModel> screen_;
  std::string out_;
  bool out_tty_ = false;
  int out_fd_ = STDOUT_FILENO;
  // No terminal at all, or one without cursor moves: lines of text.
  bool plain_text_ = false;
  bool colours_ok_ = true;
  bool cursor_visibility_ok_ = true;
  std::vector<Cell> plain_cells_;
  std::vector<bool> plain_rows_touched_;
  // Cells this call has drawn (what a redraw after a stop repeats).
  std::vector<uint8_t> drawn_;
  // Cells whose contents on the terminal this program knows.
  std::vector<uint8_t> known_;
  bool restoring_ = false;
  bool resized_ = false;
  bool window_open_ = false;
  std::vector<uint8_t> known_under_window_;
  std::string console_cells_path_;
  bool can_query_cursor_ = false;
  bool terminal_silent_ = false;
  bool key_tty_ = false;
  bool key_pollable_ = false;
  int reply_fd_ = -1;
  bool own_reply_fd_ = false;
  int raw_fd_ = -1;
  bool raw_ = false;
  termios saved_termios_{};
  bool foreground_ = false;
  bool alt_screen_ok_ = false;
  bool mouse_ok_ = false;
  int mouse_mode_ = 0;  // 0 off, 1 buttons, 2 buttons and motion
  bool overlay_ = false;
  bool platform_ = false;
  const MurvanSpeakerApi* api_ = nullptr;
  int audio_state_ = -1;  // not tried, no device, open
  bool speaker_ = false;
  std::string shadow_path_;
  long session_ = -1;
  int rows_ = 0, columns_ = 0;
  ShadowScreen shadow_;
  bool have_shadow_ = false;
  std::string term_;
  std::string answered_term_;
  bool query_sent_ = false;
  timespec query_sent_at_{};

  bool term_known_ = false;
  int term_row_ = 1, term_column_ = 1;
  int last_attr_ = -1;

  KeyDecoder decoder_;
  std::deque<std::string> keys_;
  std::string pending_byte_;
  bool pending_nul_ = false;
  bool input_ended_ = false;
  size_t bytes_without_key_ = 0;
  char redirect_buffer_[4096];

  bool left_ = false, right_ = false;
  bool left_pressed_ = false, right_pressed_ = false;  // pressed since last asked
  int real_row_ = -1, reference_row_ = -1, park_row_ = 13;
};

}  // namespace murvan
