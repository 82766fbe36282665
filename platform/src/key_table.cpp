/*
 * Holds the keyboard as one table of names, scan codes, kinds and characters, and turns a key with
 * its modifiers into the character and code a program reads. Keys are found by name, by scan code
 * or by the character they type, and translate then works from the entry found. Some scan codes
 * and characters occur more than once, and the searches go from the top, so the order of the table
 * decides which entry wins.
 */
#include "key_table.h"

#include <cctype>
#include <string>

namespace vpc::detail {

namespace {
using K = KeyKind;

// Each row is name, scan code, kind, plain character and shifted character. The main keys stand
// before the keypad, so '-' is found as scan 12 and not as KP- with 74. New rows that repeat a
// code or character belong after the ones that should win.
constexpr KeyDef kKeys[] = {
    {"Esc", 1, K::Control, 27, 27},
    {"1", 2, K::Char, '1', '!'},
    {"2", 3, K::Char, '2', '@'},
    {"3", 4, K::Char, '3', '#'},
    {"4", 5, K::Char, '4', '$'},
    {"5", 6, K::Char, '5', '%'},
    {"6", 7, K::Char, '6', '^'},
    {"7", 8, K::Char, '7', '&'},
    {"8", 9, K::Char, '8', '*'},
    {"9", 10, K::Char, '9', '('},
    {"0", 11, K::Char, '0', ')'},
    {"-", 12, K::Char, '-', '_'},
    {"=", 13, K::Char, '=', '+'},
    {"Backspace", 14, K::Control, 8, 8},
    {"Tab", 15, K::Control, 9, 0},
    {"Q", 16, K::Char, 'q', 'Q'},
    {"W", 17, K::Char, 'w', 'W'},
    {"E", 18, K::Char, 'e', 'E'},
    {"R", 19, K::Char, 'r', 'R'},
    {"T", 20, K::Char, 't', 'T'},
    {"Y", 21, K::Char, 'y', 'Y'},
    {"U", 22, K::Char, 'u', 'U'},
    {"I", 23, K::Char, 'i', 'I'},
    {"O", 24, K::Char, 'o', 'O'},
    {"P", 25, K::Char, 'p', 'P'},
    {"[", 26, K::Char, '[', '{'},
    {"]", 27, K::Char, ']', '}'},
    {"Enter", 28, K::Control, 13, 13},
    {"Ctrl", 29, K::Modifier, 0, 0},
    {"A", 30, K::Char, 'a', 'A'},
    {"S", 31, K::Char, 's', 'S'},
    {"D", 32, K::Char, 'd', 'D'},
    {"F", 33, K::Char, 'f', 'F'},
    {"G", 34, K::Char, 'g', 'G'},
    {"H", 35, K::Char, 'h', 'H'},
    {"J", 36, K::Char, 'j', 'J'},
    {"K", 37, K::Char, 'k', 'K'},
    {"L", 38, K::Char, 'l', 'L'},
    {";", 39, K::Char, ';', ':'},
    {"'", 40, K::Char, '\'', '"'},
    {"`", 41, K::Char, '`', '~'},
    {"Shift", 42, K::Modifier, 0, 0},
    {"\\", 43, K::Char, '\\', '|'},
    {"Z", 44, K::Char, 'z', 'Z'},
    {"X", 45, K::Char, 'x', 'X'},
    {"C", 46, K::Char, 'c', 'C'},
    {"V", 47, K::Char, 'v', 'V'},
    {"B", 48, K::Char, 'b', 'B'},
    {"N", 49, K::Char, 'n', 'N'},
    {"M", 50, K::Char, 'm', 'M'},
    {",", 51, K::Char, ',', '<'},
    {".", 52, K::Char, '.', '>'},
    {"/", 53, K::Char, '/', '?'},
    {"RShift", 54, K::Modifier, 0, 0},
    {"KP*", 55, K::Char, '*', '*'},
    {"Alt", 56, K::Modifier, 0, 0},
    {"Space", 57, K::Char, ' ', ' '},
    {"CapsLock", 58, K::Modifier, 0, 0},
    {"F1", 59, K::Function, 0, 0},
    {"F2", 60, K::Function, 0, 0},
    {"F3", 61, K::Function, 0, 0},
    {"F4", 62, K::Function, 0, 0},
    {"F5", 63, K::Function, 0, 0},
    {"F6", 64, K::Function, 0, 0},
    {"F7", 65, K::Function, 0, 0},
    {"F8", 66, K::Function, 0, 0},
    {"F9", 67, K::Function, 0, 0},
    {"F10", 68, K::Function, 0, 0},
    {"NumLock", 69, K::Modifier, 0, 0},
    {"ScrollLock", 70, K::Modifier, 0, 0},
    {"KP7", 71, K::Keypad, '7', 0},
    {"KP8", 72, K::Keypad, '8', 0},
    {"KP9", 73, K::Keypad, '9', 0},
    {"KP-", 74, K::Char, '-', '-'},
    {"KP4", 75, K::Keypad, '4', 0},
    {"KP5", 76, K::Keypad, '5', 0},
    {"KP6", 77, K::Keypad, '6', 0},
    {"KP+", 78, K::Char, '+', '+'},
    {"KP1", 79, K::Keypad, '1', 0},
    {"KP2", 80, K::Keypad, '2', 0},
    {"KP3", 81, K::Keypad, '3', 0},
    {"KP0", 82, K::Keypad, '0', 0},
    {"KP.", 83, K::Keypad, '.', 0},
    {"F11", 87, K::Function, 0, 0},
    {"F12", 88, K::Function, 0, 0},
    // The grey keys send the same scan codes as the keypad, never digits.
    {"Home", 71, K::Grey, 0, 0},
    {"Up", 72, K::Grey, 0, 0},
    {"PgUp", 73, K::Grey, 0, 0},
    {"Left", 75, K::Grey, 0, 0},
    {"Right", 77, K::Grey, 0, 0},
    {"End", 79, K::Grey, 0, 0},
    {"Down", 80, K::Grey, 0, 0},
    {"PgDn", 81, K::Grey, 0, 0},
    {"Ins", 82, K::Grey, 0, 0},
    {"Del", 83, K::Grey, 0, 0},
    {"KPEnter", 28, K::Control, 13, 13},
    {"KP/", 53, K::Char, '/', '/'},
};

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Function keys with Shift, Ctrl and Alt give their own codes.
uint8_t function_code(uint8_t scan, Modifiers m) {
  // Alt goes before Ctrl and Ctrl before Shift. Shift+F1 gives 84 and Alt+F10 gives 104 + 9 = 113.
  if (scan >= 59 && scan <= 68) {
    uint8_t i = scan - 59;
    return m.alt ? 104 + i : m.ctrl ? 94 + i : m.shift ? 84 + i : scan;
  }
  // Any scan code other than 87 is treated as F12 here: Alt+F12 gives 139 + 1 = 140.
  uint8_t i = scan == 87 ? 0 : 1;  // F11, F12
  return m.alt ? 139 + i : m.ctrl ? 137 + i : m.shift ? 135 + i : 133 + i;
}
}  // namespace

// Ignores case and returns a pointer into the static table, valid for the whole run, or null for
// an unknown name.
const KeyDef* find_key(std::string_view name) {
  for (const KeyDef& k : kKeys)
    if (same_name(k.name, name)) return &k;
  static const std::pair<const char*, const char*> kAliases[] = {
      {"Escape", "Esc"}, {"Return", "Enter"}, {"PageUp", "PgUp"},  {"PageDown", "PgDn"},
      {"Insert", "Ins"}, {"Delete", "Del"},   {"LShift", "Shift"}, {"Control", "Ctrl"}};
  // The second name of each pair is in kKeys, so the call goes only one level deep.
  for (auto& [alias, real] : kAliases)
    if (same_name(alias, name)) return find_key(real);
  return nullptr;
}

// Settles shared scan codes by kind: 72 with Grey gives Up, with Keypad KP8. If no entry has that
// kind, the first with the code is returned, and null if there is none.
const KeyDef* key_by_scan(uint8_t scan, KeyKind prefer) {
  const KeyDef* any = nullptr;
  for (const KeyDef& k : kKeys) {
    if (k.scan != scan) continue;
    if (k.kind == prefer) return &k;
    if (!any) any = &k;
  }
  return any;
}

// Plain characters are searched through the whole table before shifted ones, so '*' is found as
// KP* without Shift although Shift+8 stands earlier. On failure `shift` is not set.
const KeyDef* key_for_char(char c, bool* shift) {
  for (const KeyDef& k : kKeys) {
    // Keypad digits are left out because what they type depends on Num Lock.
    if (k.kind != KeyKind::Char && k.kind != KeyKind::Control) continue;
    if (k.normal == c) {
      *shift = false;
      return &k;
    }
  }
  for (const KeyDef& k : kKeys) {
    if (k.kind == KeyKind::Char && k.shifted == c) {
      *shift = true;
      return &k;
    }
  }
  return nullptr;
}

// A character of 0 means that only the scan code tells the key; no value at all means that the key
// types nothing.
std::optional<Keystroke> translate(const KeyDef& key, Modifiers m, bool num_lock) {
  switch (key.kind) {
    case KeyKind::Modifier:
      return std::nullopt;
    case KeyKind::Function:
      return Keystroke{0, function_code(key.scan, m)};
    case KeyKind::Grey:
      return Keystroke{0, key.scan};
    case KeyKind::Keypad:
      // Shift inverts Num Lock for the keypad, as on the BIOS.
      if ((num_lock != m.shift) && !m.alt && !m.ctrl)
        return Keystroke{uint8_t(key.normal), key.scan};
      // Without a digit the keypad gives the same result as the grey keys: KP7 with Num Lock off
      // equals Home, 0 and 71.
      return Keystroke{0, key.scan};
    case KeyKind::Control:
      if (key.scan == 15 && m.shift) return Keystroke{0, 15};  // back-tab
      // The special cases come before the general Alt test, so Ctrl+Enter gives 10 even with Alt
      // down. KPEnter shares scan code 28 and does the same.
      if (key.scan == 28 && m.ctrl) return Keystroke{10, 28};
      if (m.alt) return Keystroke{0, key.scan};
      return Keystroke{uint8_t(key.normal), key.scan};
    case KeyKind::Char:
      break;
  }
  // Tested before Ctrl, so a key with both held counts as an Alt key.
  if (m.alt) return Keystroke{0, key.scan};
  char c = m.shift ? key.shifted : key.normal;
  // Letters become 1..26 with or without Shift: Ctrl+C is 3. Other characters, as in Ctrl+1, give
  // no keystroke.
  if (m.ctrl) {
    if (c >= 'a' && c <= 'z') return Keystroke{uint8_t(c - 'a' + 1), key.scan};
    if (c >= 'A' && c <= 'Z') return Keystroke{uint8_t(c - 'A' + 1), key.scan};
    return std::nullopt;
  }
  return Keystroke{uint8_t(c), key.scan};
}

}  // namespace vpc::detail
