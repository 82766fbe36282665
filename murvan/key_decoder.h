#pragma once
#include <cstdint>
#include <deque>
#include <string>

// Turns the bytes a terminal sends into the keys of the PC keyboard:
// characters as one byte, extended keys as 0 and their scan code. Mouse
// reports and cursor-position replies are taken out of the stream.

namespace murvan {

struct MouseReport {
  int button;  // 0 left, 1 middle, 2 right, 3 none (motion or legacy release)
  bool pressed;
  bool motion;
  int column;  // 1-based text cell
  int row;
};

class KeyDecoder {
 public:
  // redirected: bytes from a file or pipe. Escape sequences are decoded as
  // from a terminal; other bytes stay as they are (Ctrl-C and Ctrl-Z are
  // keys, not requests), and 0 with the byte after it is an extended key.
  explicit KeyDecoder(bool redirected = false) : redirected_(redirected) {}

  // Bytes from the terminal. Ctrl-C (3) is reported through interrupted().
  void feed(const char* data, size_t length);
  // Called when no more bytes came shortly after an incomplete sequence: a
  // lone Escape is the Esc key.
  void flush_partial();
  bool has_partial() const { return !buffer_.empty(); }
  void drop_partial() { buffer_.clear(); }

  std::deque<std::string> keys;
  std::deque<MouseReport> mouse;
  bool interrupted = false;
  // Ctrl-Z (26): the user wants the program stopped.
  bool suspended = false;
  bool cursor_reported = false;
  int cursor_row = 0;
  int cursor_column = 0;

 private:
  // Decodes from the front of buffer_; returns bytes used, 0 when incomplete.
  size_t decode_one(bool final);
  size_t decode_csi(bool final);
  size_t decode_legacy_mouse(bool final);
  void add_key(uint8_t code) { keys.push_back(std::string(1, static_cast<char>(code))); }
  void add_extended(uint8_t scan) { keys.push_back(std::string{'\0', static_cast<char>(scan)}); }
  std::string buffer_;
  bool redirected_;
};

}  // namespace murvan
