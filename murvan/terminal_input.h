#pragma once
#include <ctime>
#include <deque>
#include <string>

#include "key_decoder.h"
#include "terminal_session.h"

// What comes in from the user's terminal: bytes read raw and decoded into PC
// keys, redirected input taken byte by byte, the xterm mouse seen as the
// motion sensor and buttons the commands ask for, and the terminal's answer
// to where its cursor stands.

namespace murvan {

// What the input does not settle itself.
class InputEvents {
 public:
  virtual ~InputEvents() = default;
  // Before each wait for input: signals that came meanwhile (stop, new size).
  virtual void before_read() = 0;
  // Ctrl-C typed: ends the call.
  [[noreturn]] virtual void interrupted() = 0;
};

class TerminalInput {
 public:
  TerminalInput(TerminalSession& session, InputEvents& events);
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  // A waiting key, or empty; extended keys as 0 and their scan code.
  std::string poll_key();
  // One byte, waiting for it; empty once the input has ended.
  std::string read_char();
  bool input_ended() const;
  // Takes what input there is without waiting (keys typed meanwhile queue).
  void take_waiting();
  // Waits up to ms for input, where the input can be waited on; false if not.
  bool wait_for_input(int ms);

  // Whether the terminal's mouse is used at all.
  void set_mouse_usable(bool usable) { mouse_ok_ = usable; }
  bool mouse_reset();
  // A button counts once it is clicked: pressed and released on one cell.
  // A press alone, or a drag, is no click.
  bool mouse_left_down();
  bool mouse_right_down();
  // The cell of the last click since the reset; false if none.
  bool clicked_cell(int& row, int& column) const {
    row = clicked_row_;
    column = clicked_column_;
    return clicked_row_ > 0;
  }
  int mouse_row();
  void mouse_move_to(int row);
  // Reporting off; reports already on their way do not reach the shell.
  void end_mouse_reports();

  // Keys an earlier call kept for this one, taken before what is typed.
  void take_kept(const std::string& bytes);
  // Sends the cursor question.
  void send_cursor_query();
  bool query_sent() const { return query_sent_; }
  // Waits for the answer to the question sent; false when none came in time.
  // Bytes read meanwhile are keys when the command reads keys from this
  // terminal, else given back.
  bool await_cursor_report(bool reads_keys, int& row, int& column);
  // After a question left unanswered: a reply still on its way is waited
  // for a while longer and taken, so that it does not reach the shell.
  void collect_late_reply();

 private:
  // Reads what input there is, waiting up to timeout_ms (-1: until some comes).
  bool read(int fd, int timeout_ms);
  void take_decoded(KeyDecoder& decoder);
  // The decoder of standard input's bytes.
  KeyDecoder& key_decoder() { return session_.devices().key_tty ? decoder_ : redirect_decoder_; }
  void take_redirected(const char* bytes, size_t n);
  bool next_key(std::string& key);
  // After a partial sequence: its rest, or what it is alone once none comes.
  void finish_partial();
  // The reply read from a device whose other bytes are not this call's keys:
  // those are given back.
  bool await_report_among_others(int fd, long until_ms, int& row, int& column);

  TerminalSession& session_;
  InputEvents& events_;
  KeyDecoder decoder_;
  KeyDecoder redirect_decoder_{true};
  std::deque<std::string> keys_;
  std::string pending_byte_;
  bool input_ended_ = false;
  size_t bytes_without_key_ = 0;
  char redirect_buffer_[4096];

  bool query_sent_ = false;
  timespec query_sent_at_{};

  bool mouse_ok_ = false;
  struct Button {
    bool held = false;
    bool clicked = false;     // since last asked
    int row = 0, column = 0;  // where it was pressed
  };
  Button left_, right_;
  int clicked_row_ = -1, clicked_column_ = -1;
  int real_row_ = -1, reference_row_ = -1, park_row_ = 13;
};

}  // namespace murvan
