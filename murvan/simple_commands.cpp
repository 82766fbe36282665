#include "simple_commands.h"

#include <algorithm>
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

// Waits until more than `seconds` have passed since `start` on the BIOS
// clock. The clock restarts at midnight, so the time is summed step by step;
// the clock cannot tell waits of more than a day apart, so none is longer.
void wait_past(float start, float seconds) {
  const float day = seconds_per_day();
  const float target = std::min(seconds, day);
  auto step = [day](float from, float to) { return to >= from ? to - from : to + day - from; };
  float last = seconds_since_midnight();
  double elapsed = step(start, last);
  while (elapsed <= target) {
    idle();
    const float now = seconds_since_midnight();
    elapsed += step(last, now);
    last = now;
  }
}

// Seconds from `start` to now, across midnight too.
float seconds_since(float start) {
  const float now = seconds_since_midnight();
  return now >= start ? now - start : now + seconds_per_day() - start;
}

}  // namespace

int print_command(const CommandTail& tail, bool centred) {
  std::string text;
  if (!quoted_text_in_colour(tail.raw, text)) return 0;
  if (centred)
    center_line(text);
  else
    write_line(text);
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
    // Once input has ended no key can stop a repetition: it plays once.
    if (!list.repeat || input_ended()) {
      wait_past(start, played + 0.1f);
      return 0;
    }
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
