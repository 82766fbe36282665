#include "terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <filekit/files.h>

namespace murvan {
namespace {

constexpr const char kMouseReportsOff[] = "\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?1006l";
constexpr const char kMouseButtonsOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr const char kMouseMotionOn[] = "\x1b[?1003h\x1b[?1006h";
constexpr const char kAltScreenOn[] = "\x1b[?1049h";
constexpr const char kAltScreenOff[] = "\x1b[?1049l";
constexpr const char kResetLook[] = "\x1b[0m\x1b[?25h";

// What the signal handler needs to leave the terminal as it found it.
volatile sig_atomic_t g_mouse_on = 0;
volatile sig_atomic_t g_overlay_on = 0;
volatile sig_atomic_t g_raw_on = 0;
volatile sig_atomic_t g_stop_requested = 0;  // 1: a signal, 2: Ctrl-Z typed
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

// Ends the process by the signal itself, so that the caller sees that signal
// (a shell acts on a child's SIGINT only when it died of it).
[[noreturn]] void die_by(int sig) {
  signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  raise(sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  _exit(128 + sig);
}

void on_terminal_signal(int sig) {
  if (g_escapes) {
    if (g_mouse_on) write_raw(kMouseReportsOff, sizeof kMouseReportsOff - 1);
    if (g_overlay_on) write_raw(kAltScreenOff, sizeof kAltScreenOff - 1);
    write_raw(kResetLook, sizeof kResetLook - 1);
  }
  if (g_raw_on) tcsetattr(g_raw_fd, TCSANOW, &g_saved_termios);
  // The screen is no longer what the shadow says.
  if (g_shadow_path[0]) unlink(g_shadow_path);
  die_by(sig);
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

// Signals that read the state being changed wait until it is whole.
class SignalsHeld {
 public:
  SignalsHeld() {
    const sigset_t block = terminal_signals();
    sigprocmask(SIG_BLOCK, &block, &old_);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

}  // namespace

TerminalSession::TerminalSession() {
  fill_closed_standard_fds();
  install_signal_handlers();
  open_devices();
  read_shadow();
}

TerminalSession::~TerminalSession() {
  if (own_reply_fd_) close(devices_.reply_fd);
  if (devices_.out_fd != STDOUT_FILENO && devices_.out_fd != devices_.reply_fd)
    close(devices_.out_fd);
}

void TerminalSession::open_devices() {
  TerminalDevices& d = devices_;
  d.out_tty = isatty(STDOUT_FILENO);
  d.key_tty = isatty(STDIN_FILENO);
  struct stat in_stat {};
  if (fstat(STDIN_FILENO, &in_stat) == 0)
    d.key_pollable = d.key_tty || S_ISFIFO(in_stat.st_mode) || S_ISSOCK(in_stat.st_mode);
  else
    d.input_closed = true;
  if (!d.out_tty) {
    // Output taken by a file or a pipe: the screen is the controlling
    // terminal, if there is one.
    const int tty = above_standard_fds(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (tty >= 0) {
      d.out_fd = tty;
      d.out_tty = true;
    }
  }
  g_out_fd = d.out_fd;
  if (d.out_tty) {
    struct stat out_stat {};
    fstat(d.out_fd, &out_stat);
    // Opened as /dev/tty, the file names no terminal: ask it which it is.
    dev_t out_device = out_stat.st_rdev;
    unsigned int real_device = 0;
    if (d.out_fd != STDOUT_FILENO && ioctl(d.out_fd, TIOCGDEV, &real_device) == 0)
      out_device = real_device;
    if (d.key_tty && in_stat.st_rdev == out_device) {
      d.reply_fd = STDIN_FILENO;
    } else if (d.out_fd != STDOUT_FILENO) {
      d.reply_fd = d.out_fd;
    } else if (const char* name = ttyname(STDOUT_FILENO)) {
      d.reply_fd = above_standard_fds(open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
      own_reply_fd_ = d.reply_fd >= 0;
    }
    d.session = tcgetsid(d.out_fd);
    // A virtual console of Linux (tty1 .. tty63) shows its cells in vcsa.
    if (major(out_device) == 4 && minor(out_device) >= 1 && minor(out_device) <= 63)
      d.console_cells_path = "/dev/vcsa" + std::to_string(minor(out_device));
    const std::string folder = shadow_folder();
    if (!folder.empty())
      d.shadow_path = folder + "/tty-" + std::to_string(major(out_device)) + "-" +
                      std::to_string(minor(out_device));
  }
  d.raw_fd = d.key_tty ? STDIN_FILENO : d.reply_fd;
  if (d.raw_fd >= 0) d.foreground = tcgetpgrp(d.raw_fd) == getpgrp();
  if (d.shadow_path.size() < sizeof g_shadow_path)
    std::memcpy(g_shadow_path, d.shadow_path.c_str(), d.shadow_path.size() + 1);
  if (const char* term = std::getenv("TERM")) d.term = term;
}

void TerminalSession::read_shadow() {
  TerminalDevices& d = devices_;
  winsize ws{};
  if (d.out_tty && ioctl(d.out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    d.rows = ws.ws_row;
    d.columns = ws.ws_col;
  }
  ShadowScreen like;
  like.rows = d.rows;
  like.columns = d.columns;
  like.session = d.session;
  have_shadow_ = !d.shadow_path.empty() && load_shadow(d.shadow_path, shadow_, &like);
  if (!have_shadow_) return;
  silent_ = shadow_.silent;
  answered_term_ = shadow_.answered_term;
}

void TerminalSession::set_escapes(bool on) {
  g_escapes = on;
}

void TerminalSession::flush() {
  if (out_.empty()) return;
  write_raw(out_.data(), out_.size());
  out_.clear();
}

void TerminalSession::write_now(const char* bytes, size_t n) {
  write_raw(bytes, n);
}

void TerminalSession::enter_raw() {
  if (raw_ || devices_.raw_fd < 0 || !devices_.foreground) return;
  if (tcgetattr(devices_.raw_fd, &saved_termios_) != 0) return;
  termios raw = saved_termios_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // A signal between the switch and the flag would leave the terminal raw.
  const SignalsHeld held;
  g_saved_termios = saved_termios_;
  g_raw_fd = devices_.raw_fd;
  if (tcsetattr(devices_.raw_fd, TCSANOW, &raw) == 0) {
    raw_ = true;
    g_raw_on = 1;
  }
}

void TerminalSession::leave_raw() {
  if (!raw_) return;
  const SignalsHeld held;
  return_given_back();
  tcsetattr(devices_.raw_fd, TCSANOW, &saved_termios_);
  raw_ = false;
  g_raw_on = 0;
}

// Pushed in the mode the next reader finds, so that a shell's line editing
// takes the keys as typed; without echo, as the terminal showed them already.
void TerminalSession::return_given_back() {
  if (given_back_.empty()) return;
  std::string bytes;
  bytes.swap(given_back_);
  termios quiet = saved_termios_;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  size_t pushed = 0;
  if (tcsetattr(devices_.raw_fd, TCSANOW, &quiet) == 0) {
    while (pushed < bytes.size() && ioctl(devices_.raw_fd, TIOCSTI, &bytes[pushed]) == 0) ++pushed;
  }
  if (pushed == bytes.size() || devices_.shadow_path.empty()) return;
  // The kernel refuses (TIOCSTI is often switched off): kept for the next
  // call on this terminal that reads keys, after what earlier calls kept.
  const std::string kept = take_kept_keys() + bytes.substr(pushed);
  filekit::save_atomically(devices_.shadow_path + ".keys",
                           std::to_string(devices_.session) + "\n" + kept);
}

std::string TerminalSession::take_kept_keys() {
  if (devices_.shadow_path.empty()) return {};
  const std::string path = devices_.shadow_path + ".keys";
  const filekit::ReadResult kept = filekit::read_regular_file(path, 1 << 16);
  if (!kept.ok()) return {};
  unlink(path.c_str());
  const std::string& text = kept.bytes;
  const size_t line_end = text.find('\n');
  // Keys of an earlier login on this terminal are not this one's.
  if (line_end == std::string::npos ||
      text.compare(0, line_end, std::to_string(devices_.session)) != 0)
    return {};
  return text.substr(line_end + 1);
}

void TerminalSession::set_mouse_mode(MouseMode mode) {
  if (mode == kMouseOff) {
    out_ += kMouseReportsOff;
    flush();
    mouse_mode_ = mode;
    g_mouse_on = 0;
    return;
  }
  out_ += mode == kMouseMotion ? kMouseMotionOn : kMouseButtonsOn;
  mouse_mode_ = mode;
  g_mouse_on = 1;
  flush();
}

void TerminalSession::set_alternate_screen(bool on) {
  out_ += on ? kAltScreenOn : kAltScreenOff;
  alternate_screen_ = on;
  g_overlay_on = on;
}

bool TerminalSession::stop_requested() const {
  return g_stop_requested != 0;
}

void TerminalSession::request_job_stop() {
  g_stop_requested = 2;
}

void TerminalSession::leave_modes() {
  if (mouse_mode_ != kMouseOff) out_ += kMouseReportsOff;
  if (alternate_screen_) out_ += kAltScreenOff;
}

void TerminalSession::resume_modes() {
  if (mouse_mode_ == kMouseMotion) out_ += kMouseMotionOn;
  if (mouse_mode_ == kMouseButtons) out_ += kMouseButtonsOn;
  if (alternate_screen_) out_ += kAltScreenOn;
}

void TerminalSession::reset_look() {
  out_ += kResetLook;
}

void TerminalSession::stop() {
  // Ctrl-Z stops the whole job, as the terminal would in cooked mode; a
  // signal sent to this program stops it alone.
  const bool whole_job = g_stop_requested == 2;
  g_stop_requested = 0;
  const bool was_raw = raw_;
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
}

void TerminalSession::interrupt_job() {
  // Raw mode turned Ctrl-C into a byte: the signal the terminal would have
  // sent in line mode goes to its foreground group, this process with it.
  const pid_t group = devices_.raw_fd >= 0 ? tcgetpgrp(devices_.raw_fd) : -1;
  signal(SIGINT, SIG_DFL);
  if (group > 0) kill(-group, SIGINT);
  die_by(SIGINT);
}

bool TerminalSession::take_new_size(int& rows, int& columns) {
  if (!g_resized) return false;
  g_resized = 0;
  winsize ws{};
  if (ioctl(devices_.out_fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0)
    return false;
  rows = ws.ws_row;
  columns = ws.ws_col;
  return true;
}

void TerminalSession::reinstall_signal_handlers() {
  install_signal_handlers();
}

void TerminalSession::remember_answer(bool answered) {
  if (!answered) {
    // Remembered in the shadow: the next calls do not wait for it again.
    silent_ = true;
    answered_term_.clear();
    return;
  }
  answered_term_ = keepable_term(devices_.term) ? devices_.term : std::string();
}

void TerminalSession::save_shadow() {
  if (devices_.shadow_path.empty()) return;
  shadow_.session = devices_.session;
  shadow_.silent = silent_;
  shadow_.answered_term = answered_term_;
  murvan::save_shadow(devices_.shadow_path, shadow_);
}

void TerminalSession::drop_shadow() {
  if (!devices_.shadow_path.empty()) unlink(devices_.shadow_path.c_str());
}

}  // namespace murvan
