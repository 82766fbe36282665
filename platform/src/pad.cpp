#include "vpc/pad.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "desktop_state.h"
#include "joystick_state.h"
#include "keyboard_state.h"
#include "machine.h"
#include "mouse_state.h"
#include "pad_state.h"
#include "vpc/desktop.h"
#include "vpc/lifecycle.h"

namespace vpc {
namespace detail {
namespace {

// A stick pushed this far counts as a direction (the letter chooser).
constexpr int kStickPushed = 16384;
// Inside this the stick rests; beyond it the pointer moves, at kPointerSpeed
// mode pixels a second when pushed all the way.
constexpr int kStickDead = 8000;
constexpr int64_t kPointerSpeed = 480;
constexpr uint64_t kPointerStepUs = 10'000;

// What the letter chooser offers, in the order up walks through it.
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ";
constexpr int kLetterCount = int(sizeof kLetters) - 1;

struct PadState {
  bool present = false;
  std::array<bool, kPadButtons> held{};
  std::array<int, kPadAxes> axis{};
  std::array<uint8_t, kPadButtons> key{};      // the program's choice
  std::array<uint8_t, kPadButtons> pressed{};  // the key each held button pressed
  std::array<bool, kPadButtons> consumed{};    // its press ended a pause
  bool pointer = false;
  bool entry = false;
  int letter = 0;
  int stick_dir = 0;  // the left stick as a D-pad button + 1 in the chooser, 0 at rest
  uint64_t last_step = 0;
  int64_t carry_x = 0, carry_y = 0;  // millionths of a pixel
};
PadState g_pad;

bool held(PadButton b) {
  return g_pad.held[size_t(b)];
}

int to_port(int value) {
  return std::clamp((value + 32768) >> 8, 0, 255);
}

void update_port() {
  int x = to_port(g_pad.axis[size_t(PadAxis::LeftX)]);
  int y = to_port(g_pad.axis[size_t(PadAxis::LeftY)]);
  if (held(PadButton::DpadLeft)) x = 0;
  if (held(PadButton::DpadRight)) x = 255;
  if (held(PadButton::DpadUp)) y = 0;
  if (held(PadButton::DpadDown)) y = 255;
  set_joy_axis(0, x);
  set_joy_axis(1, y);
  set_joy_button(0, held(PadButton::A) || held(PadButton::X));
  set_joy_button(1, held(PadButton::B) || held(PadButton::Y));
}

// The letter chooser: true when it took the press.
bool entry_press(PadButton b) {
  Keystroke k{0, 0};
  switch (b) {
    case PadButton::DpadUp:
      g_pad.letter = (g_pad.letter + 1) % kLetterCount;
      break;
    case PadButton::DpadDown:
      g_pad.letter = (g_pad.letter + kLetterCount - 1) % kLetterCount;
      break;
    case PadButton::A:
    case PadButton::DpadRight: {
      const char c = kLetters[g_pad.letter];
      bool shift = false;
      const KeyDef* key = key_for_char(c, &shift);
      k = {uint8_t(c), key ? key->scan : uint8_t(0)};
      break;
    }
    case PadButton::B:
    case PadButton::DpadLeft:
      k = {8, 14};
      break;
    case PadButton::Start:
      k = {13, 28};
      break;
    default:
      return false;
  }
  if (k.ascii) push_keystroke(k);
  overlays_changed();
  return true;
}

void release(size_t i) {
  if (g_pad.pressed[i]) {
    if (const KeyDef* key = key_by_scan(g_pad.pressed[i])) key_up(*key);
    g_pad.pressed[i] = 0;
  }
  if (g_pad.pointer && (i == size_t(PadButton::A) || i == size_t(PadButton::B)))
    mouse_button(i == size_t(PadButton::A) ? 0 : 1, false);
}

void press(PadButton b) {
  const size_t i = size_t(b);
  g_pad.consumed[i] = false;
  if (paused() || (b == PadButton::Start && pause_allowed())) {
    // As a key does: a press ends a pause and goes no further.
    g_pad.consumed[i] = true;
    if (paused())
      key_taken_by_pause();
    else
      pause_key();
    return;
  }
  if (g_pad.entry && entry_press(b)) return;
  if (g_pad.pointer && (b == PadButton::A || b == PadButton::B)) {
    mouse_button(b == PadButton::A ? 0 : 1, true);
    return;
  }
  if (g_pad.key[i]) {
    if (const KeyDef* key = key_by_scan(g_pad.key[i])) {
      g_pad.pressed[i] = g_pad.key[i];
      key_down(*key);
    }
  }
}

// The left stick in the chooser acts as the D-pad, once per push.
void entry_stick() {
  const int x = g_pad.axis[size_t(PadAxis::LeftX)], y = g_pad.axis[size_t(PadAxis::LeftY)];
  PadButton dir = PadButton::A;
  int now = 0;
  if (y <= -kStickPushed) dir = PadButton::DpadUp, now = 1;
  else if (y >= kStickPushed) dir = PadButton::DpadDown, now = 2;
  else if (x >= kStickPushed) dir = PadButton::DpadRight, now = 3;
  else if (x <= -kStickPushed) dir = PadButton::DpadLeft, now = 4;
  if (now == g_pad.stick_dir) return;
  g_pad.stick_dir = now;
  if (now) entry_press(dir);
}

// How far past its dead zone the stick is pushed, in 0..kStickRange.
constexpr int64_t kStickRange = 32767 - kStickDead;
int64_t deflection(int v) {
  const int64_t d = std::min<int64_t>(std::max(std::abs(v) - kStickDead, 0), kStickRange);
  return v < 0 ? -d : d;
}

bool stick_moves_pointer() {
  return g_pad.present && g_pad.pointer &&
         (deflection(g_pad.axis[size_t(PadAxis::LeftX)]) != 0 ||
          deflection(g_pad.axis[size_t(PadAxis::LeftY)]) != 0);
}

}  // namespace

void pad_plugged(bool on) {
  if (!on)
    for (size_t i = 0; i < g_pad.held.size(); ++i)
      if (g_pad.held[i]) {
        g_pad.held[i] = false;
        release(i);
      }
  g_pad.present = on;
  g_pad.axis.fill(0);
  set_joy_present(on);
  if (on) update_port();
}

void pad_button_changed(PadButton b, bool down) {
  const size_t i = size_t(b);
  if (i >= g_pad.held.size() || g_pad.held[i] == down) return;
  g_pad.held[i] = down;
  update_port();
  if (down)
    press(b);
  else if (!g_pad.consumed[i])
    release(i);
}

void pad_axis_changed(PadAxis a, int value) {
  const size_t i = size_t(a);
  if (i >= g_pad.axis.size()) return;
  // The stick moved the pointer at its old deflection until now.
  pad_step(now_us());
  g_pad.axis[i] = std::clamp(value, -32768, 32767);
  update_port();
  if (g_pad.entry) entry_stick();
}

void pad_step(uint64_t now) {
  if (!stick_moves_pointer()) {
    g_pad.last_step = now;
    return;
  }
  if (now <= g_pad.last_step) return;
  const int64_t us = int64_t(now - g_pad.last_step);
  g_pad.last_step = now;
  g_pad.carry_x += deflection(g_pad.axis[size_t(PadAxis::LeftX)]) * us * kPointerSpeed / kStickRange;
  g_pad.carry_y += deflection(g_pad.axis[size_t(PadAxis::LeftY)]) * us * kPointerSpeed / kStickRange;
  const int dx = int(g_pad.carry_x / 1'000'000), dy = int(g_pad.carry_y / 1'000'000);
  if (dx == 0 && dy == 0) return;
  g_pad.carry_x -= int64_t(dx) * 1'000'000;
  g_pad.carry_y -= int64_t(dy) * 1'000'000;
  mouse_moved(pointer_x() + dx, pointer_y() + dy);
}

uint64_t pad_next_step_us(uint64_t now) {
  return stick_moves_pointer() ? now + kPointerStepUs : kNever;
}

std::string pad_entry_text() {
  if (!g_pad.entry || !g_pad.present) return {};
  const char c = kLetters[g_pad.letter];
  return std::string("Up/Down: ") + (c == ' ' ? std::string("space") : std::string(1, c)) +
         "   A: type   B: erase   Start: end";
}

}  // namespace detail

// A program that asks of the controller or maps it wants the controllers
// started (the window starts them at the first such call, as at the game port's).
bool pad_present() {
  detail::backend().joystick_wanted();
  pump();
  return detail::g_pad.present;
}

bool pad_button(PadButton b) {
  detail::backend().joystick_wanted();
  pump();
  return size_t(b) < detail::g_pad.held.size() && detail::g_pad.held[size_t(b)];
}

int pad_axis(PadAxis a) {
  detail::backend().joystick_wanted();
  pump();
  return size_t(a) < detail::g_pad.axis.size() ? detail::g_pad.axis[size_t(a)] : 0;
}

void set_pad_key(PadButton b, uint8_t scan) {
  detail::backend().joystick_wanted();
  if (size_t(b) < detail::g_pad.key.size()) detail::g_pad.key[size_t(b)] = scan & 127;
}

void set_pad_pointer(bool on) {
  if (on) detail::backend().joystick_wanted();
  detail::g_pad.pointer = on;
}

void set_pad_text_entry(bool on) {
  if (detail::g_pad.entry == on) return;
  detail::g_pad.entry = on;
  detail::g_pad.stick_dir = 0;
  detail::overlays_changed();
}

}  // namespace vpc
