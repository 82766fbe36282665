#include "terminal_console.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <filekit/files.h>
#include <vpc/clock.h>

#include "cp437.h"
#include "shadow_file.h"
#include "speaker_module.h"
#include "terminal_abilities.h"

namespace murvan {
namespace {

constexpr int kDefaultRows = 25;
constexpr int kDefaultColumns = 80;
// How long a terminal may take to answer where its cursor is.
constexpr int kQueryTimeoutMs = 300;
// Redirected input that brought no key in this many bytes has ended.
constexpr size_t kMaxBytesWithoutKey = 1u << 20;
// How long the rest of an escape sequence may take to arrive.
constexpr int kSequenceGapMs = 30;
constexpr int kIdleMs = 30;

constexpr const char kMouseOff[] = "\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?1006l";
constexpr const char kAltScreenOff[] = "\x1b[?1049l";
constexpr const char kResetLook[] = "\x1b[0m\x1b[?25h";

// DOS colour order to ANSI colour order.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// What the signal handler needs to leave the terminal as it found it.
volatile sig_atomic_t g_mouse_on = 0;
volatile sig_atomic_t g_overlay_on = 0;
volatile sig_atomic_t g_raw_on = 0;
volatile sig_atomic_t g_stop_requested = 0;
volatile sig_atomic_t g_resized = 0;
int g_raw_fd = -1;
int g_out_fd = STDOUT_FILENO;
// False when the output is a plain-text file, not a terminal.
volatile sig_atomic_t g_escapes = 1;
termios g_saved_termios;
char g_shadow_path[PATH_MAX] = {};

// The signals whose handlers read the terminal state above.
sigset_t terminal_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH}) sigaddset(&set, sig);
  return set;
}

// Safe in the signal handler: it only calls write().
void write_raw(const char* s, size_t n) {
  filekit::write_all(g_out_fd, std::string_view(s, n));
}

void on_terminal_signal(int sig) {
  if (g_escapes) {
    if (g_mouse_on) write_raw(kMouseOff, sizeof kMouseOff - 1);
    if (g_overlay_on) write_raw(kAltScreenOff, sizeof kAltScreenOff - 1);
    write_raw(kResetLook, sizeof kResetLook - 1);
  }
  if (g_raw_on) tcsetattr(g_raw_fd, TCSANOW, &g_saved_termios);
  // The screen is no longer what the shadow says.
  if (g_shadow_path[0]) unlink(g_shadow_path);
  _exit(128 + sig);
}

// Suspending and resizing are done in the main flow, where the screen is known.
void on_stop_signal(int) {
  g_stop_requested = 1;
}
void on_resize_signal(int) {
  g_resized = 1;
}

void install_signal_handlers() {
  struct sigaction sa {};
  sa.sa_handler = on_terminal_signal;
  sa.sa_mask = terminal_signals();
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &sa, nullptr);
  sa.sa_handler = on_stop_signal;
  sigaction(SIGTSTP, &sa, nullptr);
  sa.sa_handler = on_resize_signal;
  sigaction(SIGWINCH, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

// Closed standard files get /dev/null, so that no file or terminal opened
// later takes their numbers and is mistaken for them.
void fill_closed_standard_fds() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int null_fd = open("/dev/null", O_RDWR);
    if (null_fd >= 0 && null_fd != fd) {
      dup2(null_fd, fd);
      close(null_fd);
    }
  }
}

// A descriptor of the same file numbered above the standard three.
int above_standard_fds(int fd) {
  if (fd < 0 || fd > 2) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  close(fd);
  return moved;
}

// The speaker module from the program's own folder, or null without one.
const MurvanSpeakerApi* load_speaker_module() {
  const std::string folder = filekit::own_folder();
  if (folder.empty()) return nullptr;
  const std::string path =
      folder + (folder.back() == '/' ? "" : "/") + kMurvanSpeakerModule;
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return nullptr;
  using Entry = const MurvanSpeakerApi* (*)();
  const auto entry = reinterpret_cast<Entry>(dlsym(module, kMurvanSpeakerEntry));
  const MurvanSpeakerApi* api = entry ? entry() : nullptr;
  return api && api->version == kMurvanSpeakerApiVersion ? api : nullptr;
}

// Without the module: the BIOS count from the local time of day.
uint32_t local_bios_ticks() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const double seconds =
      local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(now.tv_nsec) / 1e9;
  return static_cast<uint32_t>(seconds * vpc::kTicksPerSecond) % vpc::kTicksPerDay;
}

std::string cup(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

TerminalConsole::TerminalConsole(bool reads_keys, bool places_cursor)
    : reads_keys_(reads_keys), places_cursor_(places_cursor) {
  fill_closed_standard_fds();
  install_signal_handlers();
  open_devices();
  read_shadow();
  // A terminal that answered in this session under this TERM is asked
  // before terminfo is read: the answer travels while terminfo loads.
  if (can_ask_early()) query_sent_ = send_cursor_query();
  read_abilities();
  load_screen();
}

TerminalConsole::~TerminalConsole() {
  if (own_reply_fd_) close(reply_fd_);
  if (out_fd_ != STDOUT_FILENO && out_fd_ != reply_fd_) close(out_fd_);
}

void TerminalConsole::open_devices() {
  out_tty_ = isatty(STDOUT_FILENO);
  key_tty_ = isatty(STDIN_FILENO);
  struct stat in_stat {};
  if (fstat(STDIN_FILENO, &in_stat) == 0)
    key_pollable_ = key_tty_ || S_ISFIFO(in_stat.st_mode) || S_ISSOCK(in_stat.st_mode);
  else
    input_ended_ = true;
  if (!out_tty_) {
    // Output taken by a file or a pipe: the screen is the controlling
    // terminal, if there is one.
    const int tty = above_standard_fds(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (tty >= 0) {
      out_fd_ = tty;
      out_tty_ = true;
    } else {
      plain_text_ = true;
    }
  }
  g_out_fd = out_fd_;
  if (out_tty_) {
    struct stat out_stat {};
    fstat(out_fd_, &out_stat);
    // Opened as /dev/tty, the file names no terminal: ask it which it is.
    dev_t out_device = out_stat.st_rdev;
    unsigned int real_device = 0;
    if (out_fd_ != STDOUT_FILENO && ioctl(out_fd_, TIOCGDEV, &real_device) == 0)
      out_device = real_device;
    if (key_tty_ && in_stat.st_rdev == out_device) {
      reply_fd_ = STDIN_FILENO;
    } else if (out_fd_ != STDOUT_FILENO) {
      reply_fd_ = out_fd_;
    } else if (const char* name = ttyname(STDOUT_FILENO)) {
      reply_fd_ = above_standard_fds(open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
      own_reply_fd_ = reply_fd_ >= 0;
    }
    session_ = tcgetsid(out_fd_);
    // A virtual console of Linux (tty1 .. tty63) shows its cells in vcsa.
    if (major(out_device) == 4 && minor(out_device) >= 1 && minor(out_device) <= 63)
      console_cells_path_ = "/dev/vcsa" + std::to_string(minor(out_device));
    const std::string folder = shadow_folder();
    if (!folder.empty())
      shadow_path_ = folder + "/tty-" + std::to_string(major(out_device)) + "-" +
                     std::to_string(minor(out_device));
  }
  raw_fd_ = key_tty_ ? STDIN_FILENO : reply_fd_;
  if (raw_fd_ >= 0) foreground_ = tcgetpgrp(raw_fd_) == getpgrp();
  if (shadow_path_.size() < sizeof g_shadow_path)
    std::memcpy(g_shadow_path, shadow_path_.c_str(), shadow_path_.size() + 1);
  if (const char* term = std::getenv("TERM")) term_ = term;
}

void TerminalConsole::read_abilities() {
  const TerminalAbilities can = out_tty_ ? terminal_abilities(out_fd_) : TerminalAbilities{};
  alt_screen_ok_ = can.alternate_screen;
  can_query_cursor_ = can.reports_cursor;
  colours_ok_ = can.colours;
  cursor_visibility_ok_ = can.shows_cursor;
  // A terminal that cannot place its cursor (TERM=dumb) shows lines of text.
  if (out_tty_ && !can.moves_cursor) plain_text_ = true;
  g_escapes = !plain_text_;
  const char* mouse_setting = std::getenv("VPC_MOUSE");
  // Mouse reports come with the xterm extras, of which the alternate screen is the sign.
  mouse_ok_ = key_tty_ && out_tty_ && foreground_ && can.alternate_screen &&
              !(mouse_setting && std::strcmp(mouse_setting, "0") == 0);
}

void TerminalConsole::read_shadow() {
  rows_ = kDefaultRows;
  columns_ = kDefaultColumns;
  winsize ws{};
  if (out_tty_ && ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows_ = ws.ws_row;
    columns_ = ws.ws_col;
  }
  ShadowScreen like;
  like.rows = rows_;
  like.columns = columns_;
  like.session = session_;
  have_shadow_ = !shadow_path_.empty() && load_shadow(shadow_path_, shadow_, &like);
  if (!have_shadow_) return;
  terminal_silent_ = shadow_.silent;
  answered_term_ = shadow_.answered_term;
}

// The reply serves two things: where to draw, and which shadow cells others
// may have written over since. When the command places the cursor itself and
// the shadow knows no cell, it would serve nothing: the round trip is most of
// a short call's time on a terminal.
bool TerminalConsole::query_serves_nothing() const {
  if (!places_cursor_) return false;
  if (!have_shadow_) return true;
  const size_t cells = static_cast<size_t>(rows_) * columns_;
  return shadow_.known.size() == cells &&
         std::find(shadow_.known.begin(), shadow_.known.end(), 1) == shadow_.known.end();
}

bool TerminalConsole::can_ask_early() const {
  return have_shadow_ && !terminal_silent_ && keepable_term(term_) &&
         shadow_.answered_term == term_ && out_tty_ && foreground_ && reply_fd_ >= 0 &&
         console_cells_path_.empty() && !query_serves_nothing();
}

void TerminalConsole::load_screen() {
  const int rows = rows_, columns = columns_;
  screen_ = std::make_unique<ScreenModel>(rows, columns);
  drawn_.assign(static_cast<size_t>(rows) * columns, false);
  if (plain_text_) {
    plain_cells_.assign(static_cast<size_t>(rows) * columns, Cell{});
    plain_rows_touched_.assign(static_cast<size_t>(rows), false);
  }

  known_.assign(static_cast<size_t>(rows) * columns, false);
  if (load_console_cells(rows, columns)) return;

  ShadowScreen& shadow = shadow_;
  const bool have_shadow = have_shadow_;
  int row = 1, column = 1;
  if (!query_sent_ && query_serves_nothing()) {
    if (have_shadow) screen_->load(shadow.cells, shadow.cursor_row, shadow.cursor_column);
    // Where the terminal's cursor stands is not known: the first output moves it.
    term_known_ = false;
    screen_->set_sink(this);
    return;
  }
  const bool cursor_known = query_cursor(row, column);
  if (have_shadow) {
    // Worked on in place: fresh memory costs a page fault a page.
    std::vector<Cell>& cells = shadow.cells;
    if (shadow.known.size() == known_.size())
      known_ = shadow.known;
    else
      known_.assign(known_.size(), true);
    const size_t saved_at = static_cast<size_t>(shadow.cursor_row - 1) * columns +
                            static_cast<size_t>(shadow.cursor_column - 1);
    if (cursor_known) {
      const size_t now_at = static_cast<size_t>(std::clamp(row, 1, rows) - 1) * columns +
                            static_cast<size_t>(std::clamp(column, 1, columns) - 1);
      if (now_at < saved_at) {
        // The cursor went back: someone redrew or cleared the screen.
        cells.assign(cells.size(), Cell{});
        known_.assign(known_.size(), false);
      } else {
        // Others wrote between where we left the cursor and where it is now.
        for (size_t i = saved_at; i < now_at; ++i) {
          cells[i] = Cell{};
          known_[i] = false;
        }
      }
    } else {
      row = shadow.cursor_row;
      column = shadow.cursor_column;
    }
    screen_->load(cells, row, column);
  } else {
    screen_->locate(row, column);
  }
  // Unknown or not, the first output goes where the terminal's cursor stands.
  term_known_ = true;
  term_row_ = screen_->cursor_row();
  term_column_ = screen_->cursor_column();
  screen_->set_sink(this);
}

// The Linux console keeps its cells where they can be read: the whole
// screen is known, with its cursor, and no query or shadow is needed.
bool TerminalConsole::load_console_cells(int rows, int columns) {
  if (console_cells_path_.empty()) return false;
  const int fd = open(console_cells_path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  std::string bytes(4 + 2 * static_cast<size_t>(rows) * columns, '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  bytes.resize(done);
  std::vector<Cell> cells;
  int row = 1, column = 1;
  if (!parse_console_cells(bytes, rows, columns, cells, row, column)) return false;
  screen_->load(cells, row, column);
  known_.assign(known_.size(), true);
  term_known_ = true;
  term_row_ = row;
  term_column_ = column;
  screen_->set_sink(this);
  return true;
}

bool TerminalConsole::send_cursor_query() {
  // Type-ahead waiting for a later program must not be swallowed. Raw first:
  // a canonical terminal counts a key typed without Enter as nothing.
  enter_raw();
  int waiting = 0;
  const bool keys_are_ours = reads_keys_ && reply_fd_ == STDIN_FILENO;
  if (!keys_are_ours && ioctl(reply_fd_, FIONREAD, &waiting) == 0 && waiting > 0) {
    if (!reads_keys_) leave_raw();
    return false;
  }
  write_raw("\x1b[6n", 4);
  clock_gettime(CLOCK_MONOTONIC, &query_sent_at_);
  return true;
}

bool TerminalConsole::query_cursor(int& row, int& column) {
  if (!query_sent_) {
    if (!out_tty_ || !foreground_ || reply_fd_ < 0 || !can_query_cursor_ || terminal_silent_)
      return false;
    if (!send_cursor_query()) return false;
  }
  query_sent_ = false;
  const timespec start = query_sent_at_;
  bool answered = false;
  while (!answered) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long spent = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (spent >= kQueryTimeoutMs) break;
    if (!read_input(reply_fd_, static_cast<int>(kQueryTimeoutMs - spent))) continue;
    answered = decoder_.cursor_reported;
  }
  if (!reads_keys_) leave_raw();
  // Keys from another device than our input are not ours.
  if (reply_fd_ != STDIN_FILENO) keys_.clear();
  if (!answered) {
    // Remembered in the shadow: the next calls do not wait for it again.
    terminal_silent_ = true;
    answered_term_.clear();
    return false;
  }
  answered_term_ = keepable_term(term_) ? term_ : std::string();
  row = decoder_.cursor_row;
  column = decoder_.cursor_column;
  return true;
}

void TerminalConsole::enter_raw() {
  if (raw_ || raw_fd_ < 0 || !foreground_) return;
  if (tcgetattr(raw_fd_, &saved_termios_) != 0) return;
  termios raw = saved_termios_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // A signal between the switch and the flag would leave the terminal raw.
  const sigset_t block = terminal_signals();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &block, &old);
  g_saved_termios = saved_termios_;
  g_raw_fd = raw_fd_;
  if (tcsetattr(raw_fd_, TCSANOW, &raw) == 0) {
    raw_ = true;
    g_raw_on = 1;
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void TerminalConsole::leave_raw() {
  if (!raw_) return;
  const sigset_t block = terminal_signals();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &block, &old);
  tcsetattr(raw_fd_, TCSANOW, &saved_termios_);
  raw_ = false;
  g_raw_on = 0;
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

bool TerminalConsole::read_input(int fd, int timeout_ms) {
  handle_signals();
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
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0) {
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      if (keys) input_ended_ = true;
    }
    if (keys && input_ended_ && pending_nul_) keys_.push_back(std::string(1, '\0'));
    return false;
  }
  if (keys && !key_tty_) {
    take_redirected(buffer, static_cast<size_t>(n));
    return true;
  }
  decoder_.feed(buffer, static_cast<size_t>(n));
  take_decoded();
  return true;
}

void TerminalConsole::take_redirected(const char* bytes, size_t n) {
  for (;;) {
    // Bytes as they are, a line end as Enter, 0 and a scan code as an
    // extended key. 0 and 0 is no key at all.
    bool any_key = false;
    for (size_t i = 0; i < n; ++i) {
      const char c = bytes[i] == '\n' ? '\r' : bytes[i];
      if (pending_nul_) {
        pending_nul_ = false;
        if (c == '\0') continue;
        keys_.push_back(std::string{'\0', c});
        any_key = true;
      } else if (c == '\0') {
        pending_nul_ = true;
      } else {
        keys_.push_back(std::string(1, c));
        any_key = true;
      }
    }
    if (any_key) {
      bytes_without_key_ = 0;
      return;
    }
    // A stream of no keys (/dev/zero) would keep a question waiting forever.
    bytes_without_key_ += n;
    if (bytes_without_key_ >= kMaxBytesWithoutKey) {
      pending_nul_ = false;
      input_ended_ = true;
      return;
    }
    // Read on while more is there at once, so such a stream ends quickly.
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return;
    const ssize_t got = read(STDIN_FILENO, redirect_buffer_, sizeof redirect_buffer_);
    if (got <= 0) return;
    bytes = redirect_buffer_;
    n = static_cast<size_t>(got);
  }
}

void TerminalConsole::take_decoded() {
  if (decoder_.interrupted) interrupted();
  if (decoder_.suspended) {
    decoder_.suspended = false;
    g_stop_requested = 2;
  }
  while (!decoder_.keys.empty()) {
    keys_.push_back(decoder_.keys.front());
    decoder_.keys.pop_front();
  }
  while (!decoder_.mouse.empty()) {
    const MouseReport m = decoder_.mouse.front();
    decoder_.mouse.pop_front();
    if (m.motion || m.pressed) {
      real_row_ = m.row;
      if (reference_row_ < 0) reference_row_ = m.row;
    }
    if (m.motion) continue;
    if (m.button == 3) {
      left_ = right_ = false;
    } else if (m.button == 0) {
      left_ = m.pressed;
      left_pressed_ = left_pressed_ || m.pressed;
    } else if (m.button == 2) {
      right_ = m.pressed;
      right_pressed_ = right_pressed_ || m.pressed;
    }
  }
}

bool TerminalConsole::next_key(std::string& key) {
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

std::string TerminalConsole::poll_key() {
  enter_raw();
  read_input(STDIN_FILENO, 0);
  if (keys_.empty() && pending_byte_.empty() && decoder_.has_partial()) {
    if (!read_input(STDIN_FILENO, kSequenceGapMs)) {
      decoder_.flush_partial();
      take_decoded();
    }
  }
  std::string key;
  next_key(key);
  return key;
}

std::string TerminalConsole::read_char() {
  enter_raw();
  park_cursor();
  flush();
  for (;;) {
    std::string key;
    if (next_key(key)) {
      if (key.size() == 2) pending_byte_ = key.substr(1);
      return key.substr(0, 1);
    }
    if (input_ended_) return {};
    if (decoder_.has_partial()) {
      if (!read_input(STDIN_FILENO, kSequenceGapMs)) {
        decoder_.flush_partial();
        take_decoded();
      }
      continue;
    }
    read_input(STDIN_FILENO, -1);
  }
}

bool TerminalConsole::input_ended() {
  return input_ended_ && keys_.empty() && pending_byte_.empty();
}

bool TerminalConsole::mouse_reset() {
  left_ = right_ = left_pressed_ = right_pressed_ = false;
  if (!mouse_ok_) return false;
  enter_raw();
  out_ += "\x1b[?1003h\x1b[?1006h";
  mouse_mode_ = 2;
  g_mouse_on = 1;
  flush();
  return true;
}

bool TerminalConsole::mouse_left_down() {
  if (!mouse_ok_) return false;
  if (mouse_mode_ == 0) {
    // Asked without a reset: button reports are enough.
    enter_raw();
    out_ += "\x1b[?1000h\x1b[?1006h";
    mouse_mode_ = 1;
    g_mouse_on = 1;
    flush();
  }
  read_input(STDIN_FILENO, 0);
  // A click whose release came in the same burst still counts once.
  const bool down = left_ || left_pressed_;
  left_pressed_ = false;
  return down;
}

bool TerminalConsole::mouse_right_down() {
  if (!mouse_ok_) return false;
  read_input(STDIN_FILENO, 0);
  const bool down = right_ || right_pressed_;
  right_pressed_ = false;
  return down;
}

int TerminalConsole::mouse_row() {
  if (!mouse_ok_) return park_row_;
  read_input(STDIN_FILENO, 0);
  // The pointer works as a motion sensor: rows moved since it was parked.
  if (reference_row_ < 0 || real_row_ < 0) return park_row_;
  return park_row_ + (real_row_ - reference_row_);
}

void TerminalConsole::mouse_move_to(int, int row) {
  park_row_ = row;
  reference_row_ = real_row_;
}

void TerminalConsole::ensure_platform() {
  if (platform_) return;
  platform_ = true;
  api_ = load_speaker_module();
  if (!api_) return;
  // murvan never shows a window: the platform's start-up need not look for a
  // window system, which costs time and, without one, chatter on the screen.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Should the platform fail to start, it ends the process: leave the
  // terminal cooked while it starts.
  const bool was_raw = raw_;
  leave_raw();
  flush();
  api_->init();
  // Our handlers, not the platform's: they put the terminal back.
  install_signal_handlers();
  if (was_raw) enter_raw();
}

bool TerminalConsole::open_audio() {
  if (audio_state_ < 0) audio_state_ = api_->audio_open() ? 1 : 0;
  return audio_state_ == 1;
}

void TerminalConsole::speaker_on(uint16_t divisor) {
  ensure_platform();
  speaker_ = true;
  if (api_ && open_audio()) api_->speaker_divisor(divisor);
}

void TerminalConsole::speaker_off() {
  if (!speaker_) return;
  speaker_ = false;
  if (api_ && audio_state_ == 1) api_->speaker_off();
}

void TerminalConsole::wait_ticks(unsigned n) {
  ensure_platform();
  flush();
  for (unsigned i = 0; i < n; ++i) {
    if (api_) {
      api_->wait_ticks(1);
    } else {
      const uint32_t start = local_bios_ticks();
      while (local_bios_ticks() == start) {
        const timespec pause{0, 5 * 1000000L};
        nanosleep(&pause, nullptr);
      }
    }
    // Keys typed meanwhile wait in the queue; Ctrl-C ends the call.
    if (key_tty_ && raw_) read_input(STDIN_FILENO, 0);
  }
}

uint32_t TerminalConsole::bios_ticks() {
  ensure_platform();
  return api_ ? api_->bios_ticks() : local_bios_ticks();
}

void TerminalConsole::idle() {
  park_cursor();
  flush();
  if (api_) {
    // The platform's clock is running (possibly virtual): let it move on.
    api_->idle(kIdleMs);
    read_input(STDIN_FILENO, 0);
  } else if (key_pollable_ && !input_ended_) {
    read_input(STDIN_FILENO, kIdleMs);
  } else {
    const timespec pause{0, kIdleMs * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

// While a command waits, the terminal's cursor stands where the model's is.
void TerminalConsole::park_cursor() {
  if (plain_text_) {
    // A terminal without cursor moves: what is to be answered must be seen.
    if (out_tty_) write_plain_text();
    return;
  }
  emit_move(screen_->cursor_row(), screen_->cursor_column());
}

void TerminalConsole::handle_signals() {
  if (g_stop_requested) suspend();
  if (g_resized) take_new_size();
}

void TerminalConsole::take_new_size() {
  g_resized = 0;
  winsize ws{};
  if (plain_text_ || ioctl(out_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0)
    return;
  if (ws.ws_row == screen_->rows() && ws.ws_col == screen_->columns()) return;
  const int old_columns = screen_->columns(), old_rows = screen_->rows();
  auto regrid = [&](std::vector<uint8_t>& v, bool fresh) {
    std::vector<uint8_t> out(static_cast<size_t>(ws.ws_row) * ws.ws_col, fresh);
    if (v.size() == static_cast<size_t>(old_rows) * old_columns)
      for (int r = 0; r < std::min<int>(ws.ws_row, old_rows); ++r)
        for (int c = 0; c < std::min<int>(ws.ws_col, old_columns); ++c)
          out[static_cast<size_t>(r) * ws.ws_col + c] = v[static_cast<size_t>(r) * old_columns + c];
    v = std::move(out);
  };
  screen_->resize(ws.ws_row, ws.ws_col);
  regrid(drawn_, false);
  regrid(known_, false);
  regrid(known_under_window_, false);
  term_known_ = false;
  if (overlay_) {
    // The alternate screen holds only what the model says: drawn afresh.
    out_ += "\x1b[0m\x1b[H\x1b[2J";
    last_attr_ = -1;
    repaint();
  }
  resized_ = true;
}

// Ctrl-Z or SIGTSTP: the terminal as it was found, stopped; on SIGCONT the
// state of the call again, redrawn.
void TerminalConsole::suspend() {
  // Ctrl-Z stops the whole job, as the terminal would in cooked mode; a
  // signal sent to this program stops it alone.
  const bool whole_job = g_stop_requested == 2;
  g_stop_requested = 0;
  const bool window = overlay_, was_raw = raw_;
  const int mouse = mouse_mode_;
  if (mouse) out_ += kMouseOff;
  if (window) out_ += kAltScreenOff;
  if (!plain_text_) out_ += kResetLook;
  last_attr_ = -1;
  flush();
  leave_raw();
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  if (whole_job)
    kill(0, SIGTSTP);
  else
    raise(SIGTSTP);
  // Continued.
  install_signal_handlers();
  g_stop_requested = 0;
  if (was_raw) enter_raw();
  if (mouse == 2) out_ += "\x1b[?1003h\x1b[?1006h";
  if (mouse == 1) out_ += "\x1b[?1000h\x1b[?1006h";
  if (window) out_ += "\x1b[?1049h";
  if (!plain_text_) redraw(window);
  park_cursor();
  flush();
}

// The whole screen on the alternate screen; elsewhere only what this call drew.
void TerminalConsole::redraw(bool whole) {
  term_known_ = false;
  for (int r = 1; r <= screen_->rows(); ++r)
    for (int c = 1; c <= screen_->columns(); ++c) {
      const size_t i = static_cast<size_t>(r - 1) * screen_->columns() + (c - 1);
      if (!whole && !drawn_[i]) continue;
      const Cell cell = screen_->cell(r, c);
      emit_move(r, c);
      emit_attr(cell.attr);
      out_ += cp437_to_utf8(cell.ch);
      if (c >= screen_->columns())
        term_known_ = false;
      else
        ++term_column_;
    }
}

void TerminalConsole::show_cursor() {
  if (!plain_text_ && cursor_visibility_ok_) out_ += "\x1b[?25h";
}

void TerminalConsole::emit_move(int row, int column) {
  if (term_known_ && term_row_ == row && term_column_ == column) return;
  out_ += cup(row, column);
  term_known_ = true;
  term_row_ = row;
  term_column_ = column;
}

void TerminalConsole::emit_attr(uint8_t attr) {
  if (last_attr_ == attr) return;
  last_attr_ = attr;
  if (!colours_ok_) return;
  const int fg = attr & 15, bg = (attr >> 4) & 7;
  out_ += "\x1b[0;";
  out_ += std::to_string(fg < 8 ? 30 + kAnsiColour[fg] : 90 + kAnsiColour[fg - 8]);
  out_ += ";";
  out_ += std::to_string(40 + kAnsiColour[bg]);
  if (attr & 0x80) out_ += ";5";
  out_ += "m";
}

void TerminalConsole::cell_changed(int row, int column, Cell cell) {
  const size_t at = static_cast<size_t>(row - 1) * screen_->columns() + (column - 1);
  // Without an alternate screen a closing window gives back only the cells
  // this program knows: text others wrote there is not blanked out.
  if (restoring_ && !overlay_ && !known_under_window_[at]) {
    known_[at] = false;
    return;
  }
  drawn_[at] = true;
  known_[at] = true;
  if (plain_text_) {
    plain_cells_[static_cast<size_t>(row - 1) * screen_->columns() + (column - 1)] = cell;
    plain_rows_touched_[static_cast<size_t>(row - 1)] = true;
    return;
  }
  emit_move(row, column);
  emit_attr(cell.attr);
  out_ += cp437_to_utf8(cell.ch);
  // After the last column the terminal waits to wrap: its cursor is not ours.
  if (column >= screen_->columns())
    term_known_ = false;
  else
    ++term_column_;
  if (out_.size() > 65536) flush();
}

void TerminalConsole::scrolled() {
  std::fill(drawn_.begin(), drawn_.end(), false);
  const size_t width = static_cast<size_t>(screen_->columns());
  known_.erase(known_.begin(), known_.begin() + static_cast<long>(width));
  known_.insert(known_.end(), width, true);
  if (plain_text_) {
    // The top row leaves the screen: written out as it goes.
    const size_t columns = static_cast<size_t>(screen_->columns());
    if (plain_rows_touched_.front()) write_plain_row(1);
    plain_rows_touched_.erase(plain_rows_touched_.begin());
    plain_rows_touched_.push_back(false);
    std::copy(plain_cells_.begin() + columns, plain_cells_.end(), plain_cells_.begin());
    std::fill(plain_cells_.end() - columns, plain_cells_.end(), Cell{});
    return;
  }
  out_ += "\x1b[0m";
  last_attr_ = -1;
  out_ += cup(screen_->rows(), 1);
  out_ += "\n";
  term_known_ = false;
}

void TerminalConsole::cleared(uint8_t attr) {
  std::fill(drawn_.begin(), drawn_.end(), true);
  std::fill(known_.begin(), known_.end(), true);
  if (plain_text_) {
    std::fill(plain_cells_.begin(), plain_cells_.end(), Cell{});
    std::fill(plain_rows_touched_.begin(), plain_rows_touched_.end(), false);
    return;
  }
  emit_attr(attr);
  out_ += "\x1b[H\x1b[2J";
  term_known_ = true;
  term_row_ = term_column_ = 1;
}

void TerminalConsole::bell() {
  if (!plain_text_ || out_tty_) out_ += "\a";
}

// One row of the plain-text output: its characters without colours or
// trailing blanks.
void TerminalConsole::write_plain_row(int row) {
  const size_t columns = static_cast<size_t>(screen_->columns());
  std::string text;
  for (size_t c = 0; c < columns; ++c) {
    const uint8_t ch = plain_cells_[static_cast<size_t>(row - 1) * columns + c].ch;
    text += cp437_to_utf8(ch == 0 || ch == 0xFF ? ' ' : ch);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  out_ += text + "\n";
}

void TerminalConsole::write_plain_text() {
  const auto first = std::find(plain_rows_touched_.begin(), plain_rows_touched_.end(), true);
  if (first == plain_rows_touched_.end()) return;
  const auto last = std::find(plain_rows_touched_.rbegin(), plain_rows_touched_.rend(), true);
  const int from = static_cast<int>(first - plain_rows_touched_.begin()) + 1;
  const int to = static_cast<int>(plain_rows_touched_.rend() - last);
  for (int r = from; r <= to; ++r) write_plain_row(r);
  // Written rows are written again only when they change.
  std::fill(plain_rows_touched_.begin(), plain_rows_touched_.end(), false);
  flush();
}

void TerminalConsole::repaint() {
  for (int r = 1; r <= screen_->rows(); ++r) {
    out_ += cup(r, 1);
    for (int c = 1; c <= screen_->columns(); ++c) {
      const Cell cell = screen_->cell(r, c);
      emit_attr(cell.attr);
      out_ += cp437_to_utf8(cell.ch);
    }
  }
  term_known_ = false;
}

void TerminalConsole::begin_overlay() {
  if (!window_open_) known_under_window_ = known_;
  window_open_ = true;
  if (!alt_screen_ok_ || overlay_) return;
  overlay_ = true;
  g_overlay_on = 1;
  out_ += "\x1b[?1049h";
  last_attr_ = -1;
  repaint();
}

void TerminalConsole::end_overlay() {
  window_open_ = false;
  if (!overlay_) return;
  out_ += kAltScreenOff;
  overlay_ = false;
  g_overlay_on = 0;
  last_attr_ = -1;
  term_known_ = false;
}

void TerminalConsole::flush() {
  if (out_.empty()) return;
  write_raw(out_.data(), out_.size());
  out_.clear();
}

void TerminalConsole::end_mouse_reports() {
  if (mouse_mode_ == 0) return;
  // A button still held has its release report to come: take it here.
  for (int i = 0; i < 50 && (left_ || right_) && !input_ended_; ++i) read_input(STDIN_FILENO, 20);
  out_ += kMouseOff;
  flush();
  mouse_mode_ = 0;
  g_mouse_on = 0;
  // Reports already on their way would reach the shell as typed text. What
  // else arrived meanwhile is given back to the terminal where it allows that.
  const timespec pause{0, 15 * 1000000L};
  nanosleep(&pause, nullptr);
  std::string bytes;
  char buffer[512];
  pollfd p{STDIN_FILENO, POLLIN, 0};
  while (key_tty_ && poll(&p, 1, 0) > 0) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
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

void TerminalConsole::restore_terminal() {
  end_mouse_reports();
  if (!plain_text_) out_ += "\x1b[0m";
  flush();
  g_mouse_on = 0;
  if (speaker_) speaker_off();
  leave_raw();
}

void TerminalConsole::save_screen() {
  if (shadow_path_.empty()) return;
  // Into the loaded shadow's memory, which is already there.
  ShadowScreen& shadow = shadow_;
  shadow.rows = screen_->rows();
  shadow.columns = screen_->columns();
  shadow.cursor_row = screen_->cursor_row();
  shadow.cursor_column = screen_->cursor_column();
  shadow.session = session_;
  shadow.cells = screen_->cells();
  shadow.silent = terminal_silent_;
  shadow.answered_term = answered_term_;
  if (std::find(known_.begin(), known_.end(), false) != known_.end())
    shadow.known = known_;
  else
    shadow.known.clear();
  save_shadow(shadow_path_, shadow);
}

void TerminalConsole::finish(int code) {
  if (plain_text_) {
    write_plain_text();
    restore_terminal();
    std::exit(code & 0xFF);
  }
  end_overlay();
  emit_move(screen_->cursor_row(), screen_->cursor_column());
  restore_terminal();
  save_screen();
  std::exit(code & 0xFF);
}

void TerminalConsole::interrupted() {
  const bool window_shown = overlay_;
  end_overlay();
  if (!window_shown && !plain_text_) emit_move(screen_->cursor_row(), screen_->cursor_column());
  restore_terminal();
  // With a window open the model holds its cells, not the screen's.
  if (window_shown) {
    if (!shadow_path_.empty()) unlink(shadow_path_.c_str());
  } else if (!plain_text_) {
    save_screen();
  }
  std::exit(130);
}

}  // namespace murvan
