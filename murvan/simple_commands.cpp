#include "simple_commands.h"

#include <cmath>
#include <vector>

#include "colour_names.h"
#include "console.h"
#include "string_primitives.h"

namespace murvan {
namespace {

constexpr int kMaxTones = 100;

struct ToneEntry {
  float frequency = 0;
  float duration = 0;
};

struct ToneList {
  std::vector<ToneEntry> tones;
  bool repeat = false;
};

ToneList read_tone_list(const CommandTail& tail) {
  ToneList list;
  const std::string& raw = tail.raw;
  int p = tail.split;
  for (int i = 1; i <= kMaxTones; ++i) {
    ToneEntry entry;
    entry.frequency = static_cast<float>(number_prefix(substring(raw, p, -1)));
    int k = find_from(p, raw, ",");
    if (k == 0) {
      list.tones.push_back(entry);
      break;
    }
    p = k + 1;
    entry.duration = static_cast<float>(number_prefix(substring(raw, p, -1)));
    list.tones.push_back(entry);
    k = find_from(p, raw, ",");
    if (k == 0) break;
    p = k + 1;
    if (substring(tail.upper, p, 1) == "R") {
      list.repeat = true;
      break;
    }
  }
  return list;
}

// Seconds from `start` to now on the BIOS clock, across midnight too.
float seconds_since(float start) {
  float elapsed = seconds_since_midnight() - start;
  if (elapsed < 0) elapsed += seconds_per_day();
  return elapsed;
}

}  // namespace

int print_command(const CommandTail& tail, bool centred) {
  const Quoted text = first_quoted(tail.raw);
  int fg = 0, bg = 0;
  if (!split_colour_pair(tail.raw, text.close, 15, 0, fg, bg)) {
    undefined_colour();
    return 0;
  }
  set_colour(fg, bg);
  if (centred)
    center_line(text.text);
  else
    write_line(text.text);
  set_colour(7, 0);
  return 0;
}

int locate_command(const CommandTail& tail) {
  const int row = nearest_int(number_prefix(substring(tail.raw, tail.split, -1)));
  int column = 1;
  const int comma = find(tail.raw, ",");
  if (comma > 0) column = nearest_int(number_prefix(substring(tail.raw, comma + 1, -1)));
  locate(row, column);
  show_cursor();
  return 0;
}

int sound_command(const CommandTail& tail) {
  const ToneList list = read_tone_list(tail);
  float played = 0;
  for (;;) {
    const float start = seconds_since_midnight();
    for (const ToneEntry& entry : list.tones) {
      if (!poll_key().empty()) return 0;
      played += entry.duration;
      tone(nearest_int(entry.frequency), nearest_int(entry.duration * 18.2f));
    }
    if (!list.repeat) {
      while (seconds_since(start) <= played + 0.1f) idle();
      return 0;
    }
    // No key can end the repetition once input has ended.
    if (input_ended()) return 0;
    // A pass that took no time (rests only) must not spin.
    if (seconds_since(start) <= 0) idle();
  }
}

int pause_command(const CommandTail&) {
  for (;;) {
    if (!poll_key().empty()) return 0;
    if (mouse_left_down() || mouse_right_down()) return 0;
    if (input_ended()) return 0;
    idle();
  }
}

}  // namespace murvan
