#include "terminal_console.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <filekit/files.h>
#include <vpc/clock.h>

#include "shadow_file.h"
#include "terminal_abilities.h"

namespace murvan {
namespace {

constexpr int kIdleMs = 30;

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

// Flags of a grid of cells in a new size: those in both sizes kept.
void regrid(std::vector<uint8_t>& v, int old_rows, int old_columns, int rows, int columns) {
  std::vector<uint8_t> out(static_cast<size_t>(rows) * columns, false);
  if (v.size() == static_cast<size_t>(old_rows) * old_columns)
    for (int r = 0; r < std::min(rows, old_rows); ++r)
      for (int c = 0; c < std::min(columns, old_columns); ++c)
        out[static_cast<size_t>(r) * columns + c] = v[static_cast<size_t>(r) * old_columns + c];
  v = std::move(out);
}

}  // namespace

TerminalConsole::TerminalConsole(bool reads_keys, bool places_cursor, bool draws_at_cursor)
    : reads_keys_(reads_keys),
      places_cursor_(places_cursor),
      draws_at_cursor_(draws_at_cursor),
      input_(session_, *this) {
  // A terminal that answered in this session under this TERM is asked
  // before terminfo is read: the answer travels while terminfo loads.
  const TerminalDevices& d = session_.devices();
  // Keys an earlier call read ahead and could not give back come first.
  if (reads_keys_ && d.key_tty && d.reply_fd == STDIN_FILENO)
    input_.take_kept(session_.take_kept_keys());
  if (can_ask_early()) input_.send_cursor_query();
  choose_painter();
  load_screen();
}

// What the terminal can do decides the painter, once for the call.
void TerminalConsole::choose_painter() {
  const TerminalDevices& d = session_.devices();
  const TerminalAbilities can = d.out_tty ? terminal_abilities(d.out_fd) : TerminalAbilities{};
  can_query_cursor_ = can.reports_cursor;
  const char* mouse_setting = std::getenv("VPC_MOUSE");
  // Mouse reports come with the xterm extras, of which the alternate screen is the sign.
  input_.set_mouse_usable(d.key_tty && d.out_tty && d.foreground && can.alternate_screen &&
                          !(mouse_setting && std::strcmp(mouse_setting, "0") == 0));
  screen_ = std::make_unique<ScreenModel>(d.rows, d.columns);
  // No terminal at all, or one that cannot place its cursor (TERM=dumb): lines of text.
  const bool lines_of_text = !d.out_tty || !can.moves_cursor;
  session_.set_escapes(!lines_of_text);
  painter_ = lines_of_text ? make_plain_text_painter(*screen_, session_, d.out_tty)
                           : make_escape_painter(*screen_, session_, can, known_);
}

// The reply serves two things: where to draw, and which shadow cells others
// may have written over since. When the command places the cursor itself and
// the shadow knows no cell, it would serve nothing: the round trip is most of
// a short call's time on a terminal.
bool TerminalConsole::query_serves_nothing() const {
  if (!places_cursor_) return false;
  if (!session_.have_shadow()) return true;
  const TerminalDevices& d = session_.devices();
  const std::vector<uint8_t>& known = session_.shadow().known;
  const size_t cells = static_cast<size_t>(d.rows) * d.columns;
  return known.size() == cells && std::find(known.begin(), known.end(), 1) == known.end();
}

bool TerminalConsole::can_ask_early() const {
  const TerminalDevices& d = session_.devices();
  return session_.have_shadow() && !session_.silent() && keepable_term(d.term) &&
         session_.answered_term() == d.term && d.out_tty && d.foreground && d.reply_fd >= 0 &&
         d.console_cells_path.empty() && !query_serves_nothing();
}

void TerminalConsole::load_screen() {
  const int rows = screen_->rows(), columns = screen_->columns();
  drawn_.assign(static_cast<size_t>(rows) * columns, false);
  known_.assign(static_cast<size_t>(rows) * columns, false);
  if (load_console_cells(rows, columns)) return;

  ShadowScreen& shadow = session_.shadow();
  const bool have_shadow = session_.have_shadow();
  int row = 1, column = 1;
  if (!input_.query_sent() && query_serves_nothing()) {
    // Where the terminal's cursor stands is not known: the first output moves it.
    if (have_shadow) screen_->load(shadow.cells, shadow.cursor_row, shadow.cursor_column);
    screen_->set_sink(this);
    return;
  }
  const bool cursor_known = query_cursor(row, column);
  // Not told where the cursor is: drawn relative to it, from the model's top.
  relative_ = !cursor_known && draws_at_cursor_ && painter_->shows_the_screen();
  if (have_shadow) {
    // Worked on in place: fresh memory costs a page fault a page.
    std::vector<Cell>& cells = shadow.cells;
    if (shadow.known.size() == known_.size())
      known_ = shadow.known;
    else
      known_.assign(known_.size(), true);
    const bool cursor_moved =
        !cursor_known || row != shadow.cursor_row || column != shadow.cursor_column;
    if (cursor_moved) {
      // Someone wrote since the last call (or it cannot be told): no cell of
      // the shadow is known to be on the screen any more.
      cells.assign(cells.size(), Cell{});
      known_.assign(known_.size(), false);
    }
    if (!cursor_known && !relative_) {
      row = shadow.cursor_row;
      column = shadow.cursor_column;
    }
    screen_->load(cells, row, column);
  } else {
    screen_->locate(row, column);
  }
  // Unknown or not, the first output goes where the terminal's cursor stands.
  painter_->cursor_at(screen_->cursor_row(), screen_->cursor_column());
  if (relative_) painter_->draw_relative();
  screen_->set_sink(this);
}

// The Linux console keeps its cells where they can be read: the whole
// screen is known, with its cursor, and no query or shadow is needed.
bool TerminalConsole::load_console_cells(int rows, int columns) {
  const std::string& path = session_.devices().console_cells_path;
  if (path.empty()) return false;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
  painter_->cursor_at(row, column);
  screen_->set_sink(this);
  return true;
}

bool TerminalConsole::query_cursor(int& row, int& column) {
  const TerminalDevices& d = session_.devices();
  if (!input_.query_sent()) {
    if (!d.out_tty || !d.foreground || d.reply_fd < 0 || !can_query_cursor_ || session_.silent())
      return false;
    input_.send_cursor_query();
  }
  const bool answered = input_.await_cursor_report(reads_keys_, row, column);
  session_.remember_answer(answered);
  unanswered_query_ = !answered;
  return answered;
}

void TerminalConsole::cell_changed(int row, int column, Cell cell) {
  const size_t at = static_cast<size_t>(row - 1) * screen_->columns() + (column - 1);
  // Without an alternate screen a closing window gives back only the cells
  // this program knows: text others wrote there is not blanked out.
  if (restoring_ && !session_.alternate_screen() && !known_under_window_[at]) {
    known_[at] = false;
    return;
  }
  drawn_[at] = true;
  known_[at] = true;
  painter_->cell_changed(row, column, cell);
}

void TerminalConsole::scrolled() {
  std::fill(drawn_.begin(), drawn_.end(), false);
  const size_t width = static_cast<size_t>(screen_->columns());
  known_.erase(known_.begin(), known_.begin() + static_cast<long>(width));
  known_.insert(known_.end(), width, true);
  painter_->scrolled();
}

void TerminalConsole::cleared(uint8_t attr) {
  std::fill(drawn_.begin(), drawn_.end(), true);
  std::fill(known_.begin(), known_.end(), true);
  painter_->cleared(attr);
}

void TerminalConsole::bell() {
  painter_->bell();
}

void TerminalConsole::show_cursor() {
  painter_->show_cursor();
}

// While a command waits, the terminal's cursor stands where the model's is.
void TerminalConsole::park_cursor() {
  painter_->park(screen_->cursor_row(), screen_->cursor_column());
}

void TerminalConsole::begin_overlay() {
  if (!window_open_) known_under_window_ = known_;
  window_open_ = true;
  painter_->begin_overlay();
}

void TerminalConsole::end_overlay() {
  window_open_ = false;
  painter_->end_overlay();
}

std::string TerminalConsole::poll_key() {
  return input_.poll_key();
}

std::string TerminalConsole::read_char() {
  session_.enter_raw();
  park_cursor();
  session_.flush();
  return input_.read_char();
}

bool TerminalConsole::input_ended() {
  return input_.input_ended();
}

bool TerminalConsole::mouse_reset() {
  return input_.mouse_reset();
}

bool TerminalConsole::mouse_left_down() {
  return input_.mouse_left_down();
}

bool TerminalConsole::mouse_right_down() {
  return input_.mouse_right_down();
}

int TerminalConsole::mouse_row() {
  return input_.mouse_row();
}

bool TerminalConsole::mouse_clicked_at(int& row, int& column) {
  // Drawn relative to an unknown row, the model's rows are not the screen's.
  if (relative_ && !session_.alternate_screen()) return false;
  return input_.clicked_cell(row, column);
}

void TerminalConsole::mouse_move_to(int, int row) {
  input_.mouse_move_to(row);
}

void TerminalConsole::before_read() {
  if (session_.stop_requested()) suspend();
  take_new_size();
}

// Ctrl-Z or SIGTSTP: the terminal as it was found, stopped; on SIGCONT the
// state of the call again, redrawn.
void TerminalConsole::suspend() {
  const bool window = session_.alternate_screen();
  session_.leave_modes();
  painter_->stopping();
  if (!window) painter_->leave_below(lowest_drawn_row());
  session_.flush();
  session_.stop();
  session_.resume_modes();
  painter_->continued(window, drawn_);
  park_cursor();
  session_.flush();
}

void TerminalConsole::take_new_size() {
  int rows = 0, columns = 0;
  if (!session_.take_new_size(rows, columns) || !painter_->shows_the_screen()) return;
  if (rows == screen_->rows() && columns == screen_->columns()) return;
  const int old_rows = screen_->rows(), old_columns = screen_->columns();
  screen_->resize(rows, columns);
  for (std::vector<uint8_t>* cells : {&drawn_, &known_, &known_under_window_})
    regrid(*cells, old_rows, old_columns, rows, columns);
  painter_->resized();
  resized_ = true;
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
  const bool was_raw = session_.raw();
  session_.leave_raw();
  session_.flush();
  api_->init();
  // Our handlers, not the platform's: they put the terminal back.
  session_.reinstall_signal_handlers();
  if (was_raw) session_.enter_raw();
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
  session_.flush();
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
    if (session_.devices().key_tty && session_.raw()) input_.take_waiting();
  }
}

uint32_t TerminalConsole::bios_ticks() {
  ensure_platform();
  return api_ ? api_->bios_ticks() : local_bios_ticks();
}

void TerminalConsole::idle() {
  park_cursor();
  session_.flush();
  if (api_) {
    // The platform's clock is running (possibly virtual): let it move on.
    api_->idle(kIdleMs);
    input_.take_waiting();
  } else if (!input_.wait_for_input(kIdleMs)) {
    const timespec pause{0, kIdleMs * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

void TerminalConsole::restore_terminal() {
  input_.end_mouse_reports();
  painter_->reset_colours();
  session_.flush();
  if (speaker_) speaker_off();
  session_.leave_raw();
}

void TerminalConsole::save_screen() {
  if (session_.devices().shadow_path.empty()) return;
  // Into the loaded shadow's memory, which is already there.
  ShadowScreen& shadow = session_.shadow();
  shadow.rows = screen_->rows();
  shadow.columns = screen_->columns();
  shadow.cursor_row = screen_->cursor_row();
  shadow.cursor_column = screen_->cursor_column();
  shadow.cells = screen_->cells();
  // Cells drawn relative to an unknown row are nowhere the next call can find.
  if (relative_) std::fill(known_.begin(), known_.end(), false);
  if (std::find(known_.begin(), known_.end(), false) != known_.end())
    shadow.known = known_;
  else
    shadow.known.clear();
  session_.save_shadow();
}

void TerminalConsole::finish(int code) {
  end_overlay();
  painter_->finish(screen_->cursor_row(), screen_->cursor_column());
  session_.flush();
  // A reply that comes late is taken here, not left for the next program.
  if (unanswered_query_) input_.collect_late_reply();
  restore_terminal();
  if (painter_->shows_the_screen()) save_screen();
  // After the screen, so that it stands below what was drawn.
  if (unanswered_) note("no answer: the input has ended, no key can come (exit code 0)");
  filekit::write_all(STDERR_FILENO, notes_);
  std::exit(code & 0xFF);
}

void TerminalConsole::interrupted() {
  const bool window_shown = session_.alternate_screen();
  end_overlay();
  if (!window_shown) painter_->leave_below(lowest_drawn_row());
  restore_terminal();
  // The shell writes after an interrupt: nothing is left to vouch for.
  session_.drop_shadow();
  filekit::write_all(STDERR_FILENO, notes_);
  session_.interrupt_job();
}

// The last row this call drew on, or the cursor's when lower.
int TerminalConsole::lowest_drawn_row() const {
  const int columns = screen_->columns();
  for (int r = screen_->rows(); r > screen_->cursor_row(); --r)
    for (int c = 0; c < columns; ++c)
      if (drawn_[static_cast<size_t>(r - 1) * columns + c]) return r;
  return screen_->cursor_row();
}

}  // namespace murvan
