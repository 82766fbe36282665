#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "vpc/keyboard.h"

// The keys of the PC keyboard by name and set-1 scan code, and the BIOS's
// translation of a key press into a keystroke (US layout for the script; the
// window supplies characters from the user's layout itself).

namespace vpc::detail {

enum class KeyKind : uint8_t { Char, Keypad, Grey, Function, Modifier, Control };

struct KeyDef {
  const char* name;
  uint8_t scan;
  KeyKind kind;
  char normal;   // US layout character, 0 if none
  char shifted;  // with Shift
};

struct Modifiers {
  bool shift = false, ctrl = false, alt = false;
};

// Case-insensitive: "A", "esc", "KP+", "F10" ...
const KeyDef* find_key(std::string_view name);
const KeyDef* key_by_scan(uint8_t scan, KeyKind prefer = KeyKind::Char);
// The key that types c on a US keyboard; *shift tells whether Shift is needed.
const KeyDef* key_for_char(char c, bool* shift);

// The keystroke the BIOS puts in its buffer, or none (modifiers alone).
std::optional<Keystroke> translate(const KeyDef& key, Modifiers mods, bool num_lock);

}  // namespace vpc::detail
