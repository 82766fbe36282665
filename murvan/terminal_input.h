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
  bool mouse_left_down();
  bool mouse_right_down();
  int mouse_row();
  void mouse_move_to(int row);
  // Reporting off; reports already on their way do not reach the shell.
  void end_mouse_reports();

  // Sends the cursor question; false when keys wait and it must not be asked.
  bool send_cursor_query(bool reads_keys);
  bool query_sent() const { return query_sent_; }
  // Waits for the answer to the question sent; false when none came in time.
  bool await_cursor_report(bool reads_keys, int& row, int& column);

 private:
  // Reads what input there is, waiting up to timeout_ms (-1: until some comes).
  bool read(int fd, int timeout_ms);
  void take_decoded();
  void take_redirected(const char* bytes, size_t n);
  bool next_key(std::string& key);
  // After a partial sequence: its rest, or what it is alone once none comes.
  void finish_partial();

  TerminalSession& session_;
  InputEvents& events_;
  KeyDecoder decoder_;
  std::deque<std::string> keys_;
  std::string pending_byte_;
  bool pending_nul_ = false;
  bool input_ended_ = false;
  size_t bytes_without_key_ = 0;
  char redirect_buffer_[4096];

  bool query_sent_ = false;
  timespec query_sent_at_{};

  bool mouse_ok_ = false;
  bool left_ = false, right_ = false;
  bool left_pressed_ = false, right_pressed_ = false;  // pressed since last asked
  int real_row_ = -1, reference_row_ = -1, park_row_ = 13;
};

}  // namespace murvan
