/*
 * Applies input events to the machine, writes them out as script text and loads such text back for
 * a replay. start_recording opens the file and writes the clock line, then record adds one timed
 * line per event, worded by script_line. load_replay hands the whole text to parse_script and
 * takes the clock from its own line. The open file, g_record, is the shared state: while it is
 * null, record does nothing.
 */
#include "recording.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "desktop_state.h"
#include "joystick_state.h"
#include "keyboard_state.h"
#include "mouse_state.h"
#include "pad_state.h"
#include "settings_input.h"

namespace vpc {
namespace detail {

namespace {
std::FILE* g_record = nullptr;
// Written by start_recording and searched for by load_replay, so both must use the same text.
constexpr const char* kClockMark = "# clock ";
}  // namespace

// Returns false for Shot and Close, which change nothing here and are left to the caller. Key
// events must carry a non-null key, as it is dereferenced unchecked.
bool apply_input(const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptEvent::KeyDown:
      // A press that ends a pause does not reach key_down; its scan code goes to key_ended_pause
      // instead.
      if (key_taken_by_pause())
        key_ended_pause(e.key->scan);
      else
        key_down(*e.key);
      return true;
    case ScriptEvent::KeyUp:
      key_up(*e.key);
      return true;
    case ScriptEvent::MouseMove:
      mouse_moved(e.a, e.b);
      return true;
    case ScriptEvent::MouseDown:
      // A click ends a pause and goes no further, as a key does.
      if (!key_taken_by_pause()) mouse_button(e.a, true);
      return true;
    case ScriptEvent::MouseUp:
      mouse_button(e.a, false);
      return true;
    case ScriptEvent::JoyAxis:
      set_joy_axis(e.a, e.b);
      return true;
    case ScriptEvent::JoyButtonDown:
    case ScriptEvent::JoyButtonUp:
      set_joy_button(e.a, e.kind == ScriptEvent::JoyButtonDown);
      return true;
    case ScriptEvent::NumLock:
      set_num_lock(e.a != 0);
      return true;
    case ScriptEvent::Focus:
      focus_changed(e.a != 0);
      return true;
    case ScriptEvent::DesktopKey:
      // Names other than F12, Pause and F3 all fall through to volume_key(62).
      if (e.name == "F12")
        take_screenshot();
      else if (e.name == "Pause")
        pause_key();
      else
        volume_key(e.name == "F3" ? 61 : 62);
      return true;
    case ScriptEvent::PadDown:
    case ScriptEvent::PadUp:
      pad_button_changed(PadButton(e.a), e.kind == ScriptEvent::PadDown);
      return true;
    case ScriptEvent::PadAxisMove:
      pad_axis_changed(PadAxis(e.a), e.b);
      return true;
    case ScriptEvent::Shot:
    case ScriptEvent::Close:
      return false;
  }
  return false;
}

// The wording has to stay readable by parse_script, since load_replay feeds recordings back
// through it.
std::string script_line(const ScriptEvent& e) {
  const auto n = [](int v) { return std::to_string(v); };
  // Meaningful for the mouse button events alone, where a is the button number; other kinds ignore
  // it.
  const char* side = e.a == 0 ? "left" : "right";
  switch (e.kind) {
    case ScriptEvent::KeyDown:
      return std::string("down ") + e.key->name;
    case ScriptEvent::KeyUp:
      return std::string("up ") + e.key->name;
    case ScriptEvent::MouseMove:
      return "mouse " + n(e.a) + " " + n(e.b);
    case ScriptEvent::MouseDown:
      return std::string("down mouse ") + side;
    case ScriptEvent::MouseUp:
      return std::string("up mouse ") + side;
    case ScriptEvent::JoyAxis:
      return std::string("joy ") + (e.a == 0 ? "x " : "y ") + n(e.b);
    case ScriptEvent::JoyButtonDown:
      // Joystick buttons count from 0 in the event and from 1 in the text: a = 0 gives "joy button
      // 1 down".
      return "joy button " + n(e.a + 1) + " down";
    case ScriptEvent::JoyButtonUp:
      return "joy button " + n(e.a + 1) + " up";
    case ScriptEvent::NumLock:
      return e.a ? "numlock on" : "numlock off";
    case ScriptEvent::Focus:
      return e.a ? "focus gained" : "focus lost";
    case ScriptEvent::DesktopKey:
      return "key " + e.name;
    case ScriptEvent::PadDown:
      return std::string("pad ") + pad_button_name(e.a) + " down";
    case ScriptEvent::PadUp:
      return std::string("pad ") + pad_button_name(e.a) + " up";
    case ScriptEvent::PadAxisMove:
      return std::string("pad ") + pad_axis_name(e.a) + " " + n(e.b);
    case ScriptEvent::Shot:
      return "shot " + e.name;
    case ScriptEvent::Close:
      return "close";
  }
  return {};
}

bool start_recording(uint32_t seconds, uint32_t micros, std::string* error) {
  // An empty path means no recording was asked for. That is a success, and g_record stays null.
  if (record_path().empty()) return true;
  // Mode "w" empties a file that already exists at this path.
  g_record = std::fopen(record_path().c_str(), "w");
  if (!g_record) {
    *error = "cannot write the recording \"" + record_path() + "\"";
    return false;
  }
  std::fprintf(g_record, "# a recording of play; the clock started at (seconds of the day, micros):\n");
  // A start at 3600 seconds and 250 micros gives "# clock 3600 250".
  std::fprintf(g_record, "%s%" PRIu32 " %" PRIu32 "\n", kClockMark, seconds, micros);
  // Puts the clock line in the file even if the program is killed before its first event.
  std::fflush(g_record);
  return true;
}

bool recording() {
  return g_record != nullptr;
}

// The time is split into seconds and six zero-padded digits: at_us = 1000042 is written as "at
// 1.000042". Without the padding it would read as 1.42.
void record(const ScriptEvent& e, uint64_t at_us) {
  if (!g_record) return;
  // Each line goes out at once, so that a program that is killed leaves what it had.
  std::fprintf(g_record, "at %" PRIu64 ".%06" PRIu64 " %s\n", at_us / 1000000, at_us % 1000000,
               script_line(e).c_str());
  std::fflush(g_record);
}

// Without a replay path this succeeds and leaves the outputs alone. Failure to read or parse
// returns false with a message naming the file.
bool load_replay(std::vector<ScriptEvent>* events, bool* clock_set, uint32_t* seconds,
                 uint32_t* micros, std::string* error) {
  if (replay_path().empty()) return true;
  std::string text, why;
  if (!read_regular_file(replay_path(), kMaxScriptBytes, &text, &why)) {
    *error = "cannot read the recording \"" + replay_path() + "\": " + why;
    return false;
  }
  ScriptError err;
  if (!parse_script(text, events, &err)) {
    *error = replay_path() + " line " + std::to_string(err.line) + ": " + err.message;
    return false;
  }
  // The clock line is optional. If it is absent, lacks two numbers or is out of range (seconds
  // below 86400, one day; micros below 1000000), the load still succeeds and clock_set, seconds
  // and micros keep the caller's values.
  const size_t at = text.find(kClockMark);
  unsigned long s = 0, u = 0;
  if (at != std::string::npos &&
      std::sscanf(text.c_str() + at + std::string(kClockMark).size(), "%lu %lu", &s, &u) == 2 &&
      s < 86400 && u < 1000000) {
    *clock_set = true;
    *seconds = uint32_t(s);
    *micros = uint32_t(u);
  }
  return true;
}

}  // namespace detail
}  // namespace vpc
