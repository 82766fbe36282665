/*
 * Runs the console on a virtual clock, so that waits take no real time. Keys and mouse events wait
 * in queues with the tick they are due, and advance, called by read_char, wait_ticks and idle,
 * moves the clock and applies the mouse events now due. The clock can also be set from outside, so
 * the mouse queries catch up before they answer.
 */
#include "memory_console.h"

#include <vpc/clock.h>

namespace murvan {
namespace {
// About two virtual hours of idling: far beyond any real wait in a test.
constexpr uint64_t kIdleBudget = 131072;
}  // namespace

MemoryConsole::MemoryConsole(int rows, int columns) : screen_(rows, columns) {
  screen_.set_sink(this);
}

void MemoryConsole::add_keys(const std::string& bytes, uint32_t at_tick) {
  keys_.push_back({at_tick, bytes});
}

bool MemoryConsole::key_ready() const {
  return !keys_.empty() && keys_.front().at_tick <= ticks;
}

std::string MemoryConsole::poll_key() {
  if (!key_ready()) return {};
  std::string& bytes = keys_.front().bytes;
  const size_t length = (bytes[0] == '\0' && bytes.size() > 1) ? 2 : 1;
  std::string key = bytes.substr(0, length);
  bytes.erase(0, length);
  if (bytes.empty()) keys_.pop_front();
  return key;
}

std::string MemoryConsole::read_char() {
  while (!key_ready()) {
    if (keys_.empty()) {
      // A terminal would wait for ever here: the test gave too few keys.
      if (!input_is_file) starved = true;
      return {};
    }
    // Jumps straight to the next key: due at tick 20 with the clock at 5, it advances 15.
    advance(keys_.front().at_tick - ticks);
  }
  std::string& bytes = keys_.front().bytes;
  // One byte at a time, unlike poll_key: an extended key takes two calls, the 0 first.
  std::string key = bytes.substr(0, 1);
  bytes.erase(0, 1);
  if (bytes.empty()) keys_.pop_front();
  return key;
}

bool MemoryConsole::input_ended() {
  return starved || (input_is_file && keys_.empty());
}

bool MemoryConsole::mouse_reset() {
  ++mouse_resets;
  apply_mouse();
  return mouse_present;
}

bool MemoryConsole::mouse_left_down() {
  apply_mouse();
  return mouse_present && left_;
}

bool MemoryConsole::mouse_right_down() {
  apply_mouse();
  return mouse_present && right_;
}

int MemoryConsole::mouse_row() {
  apply_mouse();
  return mouse_text_row_;
}

void MemoryConsole::mouse_move_to(int, int row) {
  mouse_text_row_ = row;
}

void MemoryConsole::speaker_on(uint16_t divisor) {
  // A new tone ends the one still sounding: on at 10, on at 14 and off at 20 record 10 to 14 and
  // 14 to 20.
  if (speaker_sounding) tones.back().end_tick = ticks;
  tones.push_back({divisor, ticks, ticks});
  speaker_sounding = true;
}

void MemoryConsole::speaker_off() {
  if (speaker_sounding) tones.back().end_tick = ticks;
  speaker_sounding = false;
}

void MemoryConsole::wait_ticks(unsigned n) {
  advance(n);
}

void MemoryConsole::idle() {
  if (++idles_ > kIdleBudget) starved = true;
  advance(1);
}

void MemoryConsole::advance(uint32_t n) {
  // Added in 64 bits, as the sum could overflow 32 before it is wrapped at midnight.
  ticks = static_cast<uint32_t>((static_cast<uint64_t>(ticks) + n) % vpc::kTicksPerDay);
  apply_mouse();
}

void MemoryConsole::apply_mouse() {
  // Events are taken in the order they were added, so one with a later tick holds back those
  // behind it.
  while (next_mouse_ < mouse_events_.size() && mouse_events_[next_mouse_].at_tick <= ticks) {
    const MouseEvent& e = mouse_events_[next_mouse_++];
    if (e.row != 0) mouse_text_row_ = e.row;
    left_ = e.left;
    right_ = e.right;
  }
}

std::string MemoryConsole::row_text(int row) const {
  std::string text;
  for (int c = 1; c <= screen_.columns(); ++c) text += static_cast<char>(screen_.cell(row, c).ch);
  return text;
}

}  // namespace murvan
