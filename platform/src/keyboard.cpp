#include "vpc/keyboard.h"

#include <algorithm>
#include <array>

#include "bios_key_buffer.h"
#include "keyboard_state.h"
#include "vpc/lifecycle.h"

namespace vpc {
namespace detail {
namespace {
std::array<bool, 128> g_held{};
// Modifiers pressed while the program captured the keys: its own handler took
// the press, so the BIOS never saw it and they modify no keystroke until they
// are released and pressed again.
std::array<bool, 128> g_unseen{};
// Modifiers still held from before the program stopped capturing the keys
// (fire held through play into a dialog): they make no window hotkey either.
std::array<bool, 128> g_stale{};
// A press no read of its key has seen yet; a key released that way (a tap
// from a macro tool or an on-screen keyboard, pressed and released between
// two reads) still reads as held once, within the program's next waits.
std::array<bool, 128> g_unread{};
std::array<uint8_t, 128> g_tap_waits{};
constexpr uint8_t kTapWaits = 2;
// The letter each key gives on the user's layout, as its last press said; -1:
// no backend said (the US layout's), 0: no letter.
std::array<int8_t, 128> g_letter = [] {
  std::array<int8_t, 128> a{};
  a.fill(-1);
  return a;
}();
BiosKeyBuffer g_buffer;
bool g_capture = false;
bool g_num_lock = false;

bool is_modifier(uint8_t scan) {
  return scan == kScanLShift || scan == kScanRShift || scan == kScanCtrl || scan == kScanAlt;
}

// A modifier the BIOS saw go down and that is still held.
bool bios_holds(uint8_t scan) {
  return g_held[scan] && !g_unseen[scan];
}
}  // namespace

bool any_key_held() {
  return std::find(g_held.begin(), g_held.end(), true) != g_held.end();
}

void key_held_only(uint8_t scan, bool down) {
  scan &= 127;
  // Only a fresh press is swallowed: a repeat of a key the BIOS saw go down changes nothing.
  if (down && !g_held[scan] && is_modifier(scan)) g_unseen[scan] = g_capture;
  if (!down) g_unseen[scan] = g_stale[scan] = false;
  if (down && !g_held[scan]) {
    g_unread[scan] = true;
    g_tap_waits[scan] = 0;
  }
  if (!down && g_held[scan] && g_unread[scan]) g_tap_waits[scan] = kTapWaits;
  if (!down) g_unread[scan] = false;
  g_held[scan] = down;
}

void key_letter(uint8_t scan, char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = char(letter - 'A' + 'a');
  g_letter[scan & 127] = int8_t(letter >= 'a' && letter <= 'z' ? letter : 0);
}

void program_waits() {
  for (uint8_t& w : g_tap_waits)
    if (w) --w;
}

void key_ended_pause(uint8_t scan) {
  scan &= 127;
  // The press that ends a pause types nothing, but a modifier kept down is
  // still held: like a press the program's handler took, it modifies nothing
  // until released and pressed again.
  if (is_modifier(scan) && !g_held[scan]) g_held[scan] = g_unseen[scan] = true;
}

void push_keystroke(Keystroke k) {
  if (!g_capture) g_buffer.push(k);
}

Modifiers held_modifiers() {
  return {bios_holds(kScanLShift) || bios_holds(kScanRShift), bios_holds(kScanCtrl),
          bios_holds(kScanAlt)};
}

Modifiers bios_modifiers(Modifiers held) {
  return {held.shift && !((g_unseen[kScanLShift] || !g_held[kScanLShift]) &&
                          (g_unseen[kScanRShift] || !g_held[kScanRShift])),
          held.ctrl && !g_unseen[kScanCtrl], held.alt && !g_unseen[kScanAlt]};
}

Modifiers hotkey_modifiers(Modifiers held) {
  return {held.shift && !((g_stale[kScanLShift] || !g_held[kScanLShift]) &&
                          (g_stale[kScanRShift] || !g_held[kScanRShift])),
          held.ctrl && !g_stale[kScanCtrl], held.alt && !g_stale[kScanAlt]};
}

void key_down(const KeyDef& key) {
  if (key.scan == 69 && !g_held[69]) g_num_lock = !g_num_lock;
  key_held_only(key.scan, true);
  if (auto k = translate(key, held_modifiers(), g_num_lock)) push_keystroke(*k);
}

void key_up(const KeyDef& key) {
  key_held_only(key.scan, false);
}

void set_num_lock(bool on) {
  g_num_lock = on;
}

void release_all_keys() {
  g_held.fill(false);
  g_unread.fill(false);
  g_tap_waits.fill(0);
  g_unseen.fill(false);
  g_stale.fill(false);
}

namespace {
// Held, or tapped since the last read; a read takes the tap.
bool read_held(uint8_t scan) {
  const bool tapped = g_tap_waits[scan] != 0;
  g_tap_waits[scan] = 0;
  if (g_held[scan]) g_unread[scan] = false;
  return g_held[scan] || tapped;
}

char letter_of(uint8_t scan) {
  if (g_letter[scan] >= 0) return char(g_letter[scan]);
  const KeyDef* key = key_by_scan(scan);
  return key && key->kind == KeyKind::Char && key->normal >= 'a' && key->normal <= 'z'
             ? key->normal
             : 0;
}
}  // namespace

}  // namespace detail

bool key_held(uint8_t scan) {
  pump();
  return detail::read_held(scan & 127);
}

bool letter_held(char letter) {
  pump();
  if (letter >= 'A' && letter <= 'Z') letter = char(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return false;
  bool held = false;
  for (uint8_t scan = 1; scan < 128; ++scan)
    if (detail::letter_of(scan) == letter && detail::read_held(scan)) held = true;
  return held;
}

bool bios_key_ready() {
  pump();
  return !detail::g_buffer.empty();
}

bool bios_peek_key(Keystroke* k) {
  pump();
  Keystroke tmp;
  if (!detail::g_buffer.peek(&tmp)) return false;
  if (k) *k = tmp;
  return true;
}

Keystroke bios_read_key() {
  Keystroke k;
  pump();
  while (!detail::g_buffer.pop(&k)) idle(100);
  return k;
}

void bios_flush_keys() {
  pump();
  detail::g_buffer.clear();
}

void set_key_capture(bool on) {
  if (detail::g_capture && !on) {
    for (uint8_t scan : {kScanLShift, kScanRShift, kScanCtrl, kScanAlt})
      detail::g_stale[scan] = detail::g_held[scan];
  }
  detail::g_capture = on;
}

bool num_lock() {
  return detail::g_num_lock;
}

}  // namespace vpc
