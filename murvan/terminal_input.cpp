#include "terminal_input.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace murvan {
namespace {

// How long a terminal may take to answer where its cursor is.
constexpr int kQueryTimeoutMs = 300;
// How long after the question a late reply is still waited for, at the end.
constexpr int kLateReplyMs = 1000;
// Redirected input that brought no key in this many bytes has ended.
constexpr size_t kMaxBytesWithoutKey = 1u << 20;
// How long the rest of an escape sequence may take to arrive.
constexpr int kSequenceGapMs = 30;

}  // namespace

TerminalInput::TerminalInput(TerminalSession& session, InputEvents& events)
    : session_(session), events_(events), input_ended_(session.devices().input_closed) {}

bool TerminalInput::read(int fd, int timeout_ms) {
  events_.before_read();
  if (fd < 0) return false;
  const bool keys = fd == STDIN_FILENO;
  if (keys && input_ended_) return false;
  pollfd p{fd, POLLIN, 0};
  const int ready = poll(&p, 1, timeout_ms);
  if (ready <= 0) {
    if (ready < 0 && errno != EINTR && keys) input_ended_ = true;
    return false;
  }
  char buffer[512];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n <= 0) {
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      if (keys) input_ended_ = true;
    }
    // What was left of a sequence at the end is what it is alone.
    if (keys && input_ended_) {
      key_decoder().flush_partial();
      take_decoded(key_decoder());
    }
    return false;
  }
  if (keys && !session_.devices().key_tty) {
    take_redirected(buffer, static_cast<size_t>(n));
    return true;
  }
  decoder_.feed(buffer, static_cast<size_t>(n));
  take_decoded(decoder_);
  return true;
}

void TerminalInput::take_redirected(const char* bytes, size_t n) {
  for (;;) {
    redirect_decoder_.feed(bytes, n);
    if (!redirect_decoder_.keys.empty()) {
      take_decoded(redirect_decoder_);
      bytes_without_key_ = 0;
      return;
    }
    // A stream of no keys (/dev/zero) would keep a question waiting forever.
    bytes_without_key_ += n;
    if (bytes_without_key_ >= kMaxBytesWithoutKey) {
      redirect_decoder_.drop_partial();
      input_ended_ = true;
      return;
    }
    // Read on while more is there at once, so such a stream ends quickly.
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return;
    const ssize_t got = ::read(STDIN_FILENO, redirect_buffer_, sizeof redirect_buffer_);
    if (got <= 0) return;
    bytes = redirect_buffer_;
    n = static_cast<size_t>(got);
  }
}

void TerminalInput::take_decoded(KeyDecoder& decoder) {
  if (decoder.interrupted) events_.interrupted();
  if (decoder.suspended) {
    decoder.suspended = false;
    session_.request_job_stop();
  }
  while (!decoder.keys.empty()) {
    keys_.push_back(decoder.keys.front());
    decoder.keys.pop_front();
  }
  while (!decoder.mouse.empty()) {
    const MouseReport m = decoder.mouse.front();
    decoder.mouse.pop_front();
    if (m.motion || m.pressed) {
      real_row_ = m.row;
      if (reference_row_ < 0) reference_row_ = m.row;
    }
    if (m.motion) continue;
    // A legacy release names no button: it releases both.
    for (Button* b : {m.button == 0 || m.button == 3 ? &left_ : nullptr,
                      m.button == 2 || m.button == 3 ? &right_ : nullptr}) {
      if (!b) continue;
      if (m.pressed) {
        *b = {true, false, m.row, m.column};
        continue;
      }
      // Released where it was pressed: a click. A drag is none.
      if (b->held && b->row == m.row && b->column == m.column) {
        b->clicked = true;
        clicked_row_ = m.row;
        clicked_column_ = m.column;
      }
      b->held = false;
    }
  }
}

bool TerminalInput::next_key(std::string& key) {
  if (!pending_byte_.empty()) {
    key.swap(pending_byte_);
    pending_byte_.clear();
    return true;
  }
  if (keys_.empty()) return false;
  key = keys_.front();
  keys_.pop_front();
  return true;
}

void TerminalInput::finish_partial() {
  if (!read(STDIN_FILENO, kSequenceGapMs)) {
    key_decoder().flush_partial();
    take_decoded(key_decoder());
  }
}

std::string TerminalInput::poll_key() {
  session_.enter_raw();
  read(STDIN_FILENO, 0);
  if (keys_.empty() && pending_byte_.empty() && key_decoder().has_partial()) finish_partial();
  std::string key;
  next_key(key);
  return key;
}

std::string TerminalInput::read_char() {
  for (;;) {
    std::string key;
    if (next_key(key)) {
      if (key.size() == 2) pending_byte_ = key.substr(1);
      return key.substr(0, 1);
    }
    if (input_ended_) return {};
    if (key_decoder().has_partial()) {
      finish_partial();
      continue;
    }
    read(STDIN_FILENO, -1);
  }
}

bool TerminalInput::input_ended() const {
  return input_ended_ && keys_.empty() && pending_byte_.empty();
}

void TerminalInput::take_waiting() {
  read(STDIN_FILENO, 0);
}

bool TerminalInput::wait_for_input(int ms) {
  if (!session_.devices().key_pollable || input_ended_) return false;
  read(STDIN_FILENO, ms);
  return true;
}

bool TerminalInput::mouse_reset() {
  left_ = right_ = Button{};
  clicked_row_ = -1;
  if (!mouse_ok_) return false;
  session_.enter_raw();
  session_.set_mouse_mode(TerminalSession::kMouseMotion);
  return true;
}

bool TerminalInput::mouse_left_down() {
  if (!mouse_ok_) return false;
  if (session_.mouse_mode() == TerminalSession::kMouseOff) {
    // Asked without a reset: button reports are enough.
    session_.enter_raw();
    session_.set_mouse_mode(TerminalSession::kMouseButtons);
  }
  read(STDIN_FILENO, 0);
  return std::exchange(left_.clicked, false);
}

bool TerminalInput::mouse_right_down() {
  if (!mouse_ok_) return false;
  read(STDIN_FILENO, 0);
  return std::exchange(right_.clicked, false);
}

int TerminalInput::mouse_row() {
  if (!mouse_ok_) return park_row_;
  read(STDIN_FILENO, 0);
  // The pointer works as a motion sensor: rows moved since it was parked.
  if (reference_row_ < 0 || real_row_ < 0) return park_row_;
  return park_row_ + (real_row_ - reference_row_);
}

void TerminalInput::mouse_move_to(int row) {
  park_row_ = row;
  reference_row_ = real_row_;
}

void TerminalInput::end_mouse_reports() {
  if (session_.mouse_mode() == TerminalSession::kMouseOff) return;
  // A button still held has its release report to come: take it here.
  for (int i = 0; i < 50 && (left_.held || right_.held) && !input_ended_; ++i)
    read(STDIN_FILENO, 20);
  session_.set_mouse_mode(TerminalSession::kMouseOff);
  // Reports already on their way would reach the shell as typed text. What
  // else arrived meanwhile is given back to the terminal where it allows that.
  const timespec pause{0, 15 * 1000000L};
  nanosleep(&pause, nullptr);
  std::string bytes;
  char buffer[512];
  pollfd p{STDIN_FILENO, POLLIN, 0};
  while (session_.devices().key_tty && poll(&p, 1, 0) > 0) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  for (size_t i = 0; i < bytes.size();) {
    if (bytes.compare(i, 3, "\x1b[<") == 0) {
      const size_t end = bytes.find_first_of("Mm", i + 3);
      if (end != std::string::npos) {
        i = end + 1;
        continue;
      }
    }
    ioctl(STDIN_FILENO, TIOCSTI, &bytes[i]);
    ++i;
  }
}

void TerminalInput::take_kept(const std::string& bytes) {
  if (bytes.empty()) return;
  decoder_.feed(bytes.data(), bytes.size());
  take_decoded(decoder_);
}

void TerminalInput::send_cursor_query() {
  // Raw first: a canonical terminal would hold the reply until a line end.
  // Keys typed ahead are read with the reply and kept, or given back.
  session_.enter_raw();
  session_.write_now("\x1b[6n", 4);
  clock_gettime(CLOCK_MONOTONIC, &query_sent_at_);
  query_sent_ = true;
}

namespace {

long ms_since(const timespec& start) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// "ESC [ row ; column R" in bytes: where it starts and its length, or npos.
size_t find_cursor_report(const std::string& bytes, size_t& length, int& row, int& column) {
  for (size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    size_t i = at + 2;
    int numbers[2] = {0, 0};
    bool ok = true;
    for (int n = 0; n < 2 && ok; ++n) {
      const size_t digits_from = i;
      while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && i - digits_from < 6)
        numbers[n] = numbers[n] * 10 + (bytes[i++] - '0');
      ok = i > digits_from && i < bytes.size() && bytes[i] == (n == 0 ? ';' : 'R');
      ++i;
    }
    if (!ok) continue;
    length = i - at;
    row = numbers[0];
    column = numbers[1];
    return at;
  }
  return std::string::npos;
}

}  // namespace

bool TerminalInput::await_report_among_others(int fd, long until_ms, int& row, int& column) {
  std::string bytes;
  size_t at = std::string::npos, length = 0;
  for (long spent = ms_since(query_sent_at_); at == std::string::npos && spent < until_ms;
       spent = ms_since(query_sent_at_)) {
    events_.before_read();
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(until_ms - spent)) <= 0) continue;
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    at = find_cursor_report(bytes, length, row, column);
  }
  if (at != std::string::npos) bytes.erase(at, length);
  // Given back to the terminal they came from; that is the one put raw.
  if (fd == session_.devices().raw_fd) session_.give_back(bytes);
  return at != std::string::npos;
}

bool TerminalInput::await_cursor_report(bool reads_keys, int& row, int& column) {
  query_sent_ = false;
  const int reply_fd = session_.devices().reply_fd;
  bool answered = false;
  if (!reads_keys || reply_fd != STDIN_FILENO) {
    answered = await_report_among_others(reply_fd, kQueryTimeoutMs, row, column);
    if (!reads_keys) session_.leave_raw();
    return answered;
  }
  while (!answered) {
    const long spent = ms_since(query_sent_at_);
    if (spent >= kQueryTimeoutMs) break;
    if (!read(reply_fd, static_cast<int>(kQueryTimeoutMs - spent))) continue;
    answered = decoder_.cursor_reported;
  }
  if (!answered) return false;
  row = decoder_.cursor_row;
  column = decoder_.cursor_column;
  return true;
}

void TerminalInput::collect_late_reply() {
  const int reply_fd = session_.devices().reply_fd;
  if (reply_fd < 0) return;
  session_.enter_raw();
  int row = 0, column = 0;
  await_report_among_others(reply_fd, kLateReplyMs, row, column);
}

}  // namespace murvan
