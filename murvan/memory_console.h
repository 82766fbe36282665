#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "console.h"

// A console held in memory, with scripted keys and mouse, a virtual BIOS
// clock and a record of the speaker: the rules run against it in tests.

namespace murvan {

class MemoryConsole : public Console, private ScreenSink {
 public:
  explicit MemoryConsole(int rows = 25, int columns = 80);

  // Input bytes that arrive once the clock reaches at_tick.
  void add_keys(const std::string& bytes, uint32_t at_tick = 0);
  // True: behaves as redirected input, which ends after the last key.
  // False: a terminal, where more keys might always come.
  bool input_is_file = false;

  // Mouse: present or not, and events applied when the clock reaches them.
  bool mouse_present = false;
  struct MouseEvent {
    uint32_t at_tick;
    int row;  // text row under the pointer; 0 leaves it
    bool left;
    bool right;
  };
  void add_mouse(MouseEvent event) { mouse_events_.push_back(event); }

  uint32_t ticks = 0;  // the BIOS count since midnight

  struct ToneRecord {
    uint16_t divisor;
    uint32_t start_tick;
    uint32_t end_tick;  // when the speaker went off or was reprogrammed
  };
  std::vector<ToneRecord> tones;
  bool speaker_sounding = false;
  int bells = 0;
  int overlays_begun = 0;
  int overlays_ended = 0;
  int mouse_resets = 0;
  // Set when a wait could only have gone on for ever; loops then end.
  bool starved = false;

  // Text of one row as screen bytes.
  std::string row_text(int row) const;

  ScreenModel& screen() override { return screen_; }
  void show_cursor() override { cursor_shown = true; }
  bool cursor_shown = false;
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
  uint32_t bios_ticks() override { return ticks; }
  void idle() override;
  void begin_overlay() override { ++overlays_begun; }
  void end_overlay() override { ++overlays_ended; }
  void unanswered() override { ++unanswered_calls; }
  int unanswered_calls = 0;
  void note(const std::string& line) override { notes.push_back(line); }
  std::vector<std::string> notes;

 private:
  void cell_changed(int, int, Cell) override {}
  void scrolled() override {}
  void cleared(uint8_t) override {}
  void bell() override { ++bells; }
  void advance(uint32_t n);
  void apply_mouse();
  bool key_ready() const;

  struct TimedKeys {
    uint32_t at_tick;
    std::string bytes;
  };
  ScreenModel screen_;
  std::deque<TimedKeys> keys_;
  std::vector<MouseEvent> mouse_events_;
  size_t next_mouse_ = 0;
  int mouse_text_row_ = 13;
  bool left_ = false;
  bool right_ = false;
  uint64_t idles_ = 0;
};

}  // namespace murvan
