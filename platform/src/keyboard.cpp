#include "vpc/keyboard.h"

#include <array>

#include "bios_key_buffer.h"
#include "keyboard_state.h"
#include "vpc/lifecycle.h"

namespace vpc {
namespace detail {
namespace {
std::array<bool, 128> g_held{};
BiosKeyBuffer g_buffer;
bool g_capture = false;
bool g_num_lock = false;
}  // namespace

void key_held_only(uint8_t scan, bool down) {
  g_held[scan & 127] = down;
}

void push_keystroke(Keystroke k) {
  if (!g_capture) g_buffer.push(k);
}

Modifiers held_modifiers() {
  return {g_held[kScanLShift] || g_held[kScanRShift], g_held[kScanCtrl], g_held[kScanAlt]};
}

void key_down(const KeyDef& key) {
  if (key.scan == 69 && !g_held[69]) g_num_lock = !g_num_lock;
  g_held[key.scan & 127] = true;
  if (auto k = translate(key, held_modifiers(), g_num_lock)) push_keystroke(*k);
}

void key_up(const KeyDef& key) {
  g_held[key.scan & 127] = false;
}

void set_num_lock(bool on) {
  g_num_lock = on;
}

void release_all_keys() {
  g_held.fill(false);
}

}  // namespace detail

bool key_held(uint8_t scan) {
  pump();
  return detail::g_held[scan & 127];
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
  detail::g_capture = on;
}

bool num_lock() {
  return detail::g_num_lock;
}

}  // namespace vpc
