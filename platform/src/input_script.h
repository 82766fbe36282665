#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "key_table.h"

// The headless input script: one timed event a line, "#" starts a comment.

namespace vpc::detail {

struct ScriptEvent {
  enum Kind {
    KeyDown,
    KeyUp,
    MouseMove,
    MouseDown,
    MouseUp,
    JoyAxis,
    JoyButtonDown,
    JoyButtonUp,
    Shot,
    Close,
    NumLock,
    Focus,        // a: 1 gained, 0 lost
    DesktopKey,   // a key the platform keeps for itself: name "F12" or "Pause"
    PadDown,      // a: the controller's button (vpc::PadButton)
    PadUp,
    PadAxisMove,  // a: the axis (vpc::PadAxis), b: its value
  };
  uint64_t at_us = 0;
  Kind kind = Close;
  int line = 0;
  const KeyDef* key = nullptr;
  int a = 0, b = 0;  // mouse x/y, button, axis/value, num lock on
  std::string name;  // screenshot file
  bool wakes = true;  // a wait ends for it (not a run's own script during a replay)
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Parses a whole script; events come out in time order (stable for equal
// times). Presses, clicks and typed text expand into their down/up events.
bool parse_script(const std::string& text, std::vector<ScriptEvent>* events, ScriptError* error);

// How long a "press" or "click" holds, and the pace of "type".
inline constexpr uint64_t kPressHoldUs = 50000;
inline constexpr uint64_t kTypeStepUs = 50000;
inline constexpr uint64_t kTypeHoldUs = 25000;

}  // namespace vpc::detail
