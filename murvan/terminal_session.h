#pragma once
#include <termios.h>
#include <unistd.h>

#include <string>

#include "shadow_file.h"

// The user's terminal as one call finds and leaves it: which devices stand
// for screen, keys and replies, the raw mode, the modes switched on it
// (mouse reports, alternate screen), the signals that must put it back, the
// output queued for it, and the shadow kept for the next call.

namespace murvan {

// Where output, keys and the terminal's replies go and come from.
struct TerminalDevices {
  int out_fd = STDOUT_FILENO;
  bool out_tty = false;  // false: no terminal at all, output to a file or pipe
  bool key_tty = false;
  bool key_pollable = false;
  bool input_closed = false;  // standard input is no file at all
  int reply_fd = -1;          // where the terminal answers its queries
  int raw_fd = -1;            // the terminal put in raw mode
  bool foreground = false;    // this call owns the terminal's keys
  long session = -1;
  std::string console_cells_path;  // a Linux console's screen image
  std::string shadow_path;
  std::string term;
  int rows = 25, columns = 80;
};

class TerminalSession {
 public:
  // Standard files filled, signal handlers installed, devices opened.
  TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  ~TerminalSession();

  const TerminalDevices& devices() const { return devices_; }
  // Whether the terminal takes escape sequences: a signal resets its look.
  void set_escapes(bool on);

  // Output is queued and written at flush().
  std::string& out() { return out_; }
  void flush();
  // At once, past the queue (a query that must leave before the next step).
  void write_now(const char* bytes, size_t n);

  void enter_raw();
  // Back to the mode found; keys given back reach the terminal's input then.
  void leave_raw();
  // Bytes typed ahead that this call read but are not its own: back to the
  // terminal's input queue as if typed again (unechoed) where the kernel
  // allows that, else kept for the next call here that reads keys.
  void give_back(const std::string& bytes) { given_back_ += bytes; }
  // What an earlier call kept, once (empty if nothing).
  std::string take_kept_keys();
  bool raw() const { return raw_; }

  enum MouseMode { kMouseOff = 0, kMouseButtons = 1, kMouseMotion = 2 };
  // Switched and flushed.
  void set_mouse_mode(MouseMode mode);
  MouseMode mouse_mode() const { return mouse_mode_; }
  // Queued; the screen behind is the painter's to fill.
  void set_alternate_screen(bool on);
  bool alternate_screen() const { return alternate_screen_; }

  // Signals taken in the main flow: a stop (SIGTSTP or Ctrl-Z) and a new size.
  bool stop_requested() const;
  // Ctrl-Z: the whole job stops, as the terminal would stop it in cooked mode.
  void request_job_stop();
  // The terminal's modes as they were found, for a stop; and back again.
  void leave_modes();
  void resume_modes();
  // The colours and the cursor as the terminal had them (queued).
  void reset_look();
  // Ctrl-C typed in raw mode: SIGINT to the terminal's foreground process
  // group, as in line mode, and the end of this process by it.
  [[noreturn]] void interrupt_job();
  // Stops the process; returns once continued, raw again if it was.
  void stop();
  // After a resize: the terminal's new size, false when there is none or none came.
  bool take_new_size(int& rows, int& columns);
  // The platform installs its own on start-up: ours put the terminal back.
  void reinstall_signal_handlers();

  // The shadow of the screen from the last call on this terminal, and
  // what it remembered of the terminal's answers.
  ShadowScreen& shadow() { return shadow_; }
  const ShadowScreen& shadow() const { return shadow_; }
  bool have_shadow() const { return have_shadow_; }
  bool silent() const { return silent_; }
  const std::string& answered_term() const { return answered_term_; }
  // The terminal answered the cursor query (under this TERM), or never did.
  void remember_answer(bool answered);
  // Saved from the shadow's memory, which the caller has filled.
  void save_shadow();
  // The screen is no longer what the shadow says.
  void drop_shadow();

 private:
  void open_devices();
  void read_shadow();
  void return_given_back();

  TerminalDevices devices_;
  bool own_reply_fd_ = false;
  std::string out_;
  std::string given_back_;
  bool raw_ = false;
  termios saved_termios_{};
  MouseMode mouse_mode_ = kMouseOff;
  bool alternate_screen_ = false;
  ShadowScreen shadow_;
  bool have_shadow_ = false;
  bool silent_ = false;
  std::string answered_term_;
};

}  // namespace murvan
