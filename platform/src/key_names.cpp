/*
 * Translates SDL key names into scan codes in two steps: a fixed table turns SDL's name into the
 * key table's name, and find_key turns that into a key definition holding the scan code. Keeping
 * only names here leaves the scan codes in one place, the key table.
 */
#include "vpc/key_names.h"

#include <strings.h>

#include <cstring>

#include "key_names.h"

namespace vpc {
namespace detail {

namespace {
// Left and right Ctrl share one target name, as do the two Alts, so either side gives the same
// scan code; the Shifts stay apart. A target must be spelled as find_key knows it, or its key
// yields 0.
constexpr KeyName kNames[] = {
    {"Escape", "Esc"},  {"1", "1"},   {"2", "2"},   {"3", "3"},   {"4", "4"},
    {"5", "5"},         {"6", "6"},   {"7", "7"},   {"8", "8"},   {"9", "9"},
    {"0", "0"},         {"-", "-"},   {"=", "="},   {"Backspace", "Backspace"},
    {"Tab", "Tab"},     {"Q", "Q"},   {"W", "W"},   {"E", "E"},   {"R", "R"},
    {"T", "T"},         {"Y", "Y"},   {"U", "U"},   {"I", "I"},   {"O", "O"},
    {"P", "P"},         {"[", "["},   {"]", "]"},   {"Return", "Enter"},
    {"Left Ctrl", "Ctrl"}, {"Right Ctrl", "Ctrl"}, {"A", "A"}, {"S", "S"}, {"D", "D"},
    {"F", "F"},         {"G", "G"},   {"H", "H"},   {"J", "J"},   {"K", "K"},
    {"L", "L"},         {";", ";"},   {"'", "'"},   {"`", "`"},   {"Left Shift", "Shift"},
    {"\\", "\\"},       {"Z", "Z"},   {"X", "X"},   {"C", "C"},   {"V", "V"},
    {"B", "B"},         {"N", "N"},   {"M", "M"},   {",", ","},   {".", "."},
    {"/", "/"},         {"Right Shift", "RShift"}, {"Keypad *", "KP*"},
    {"Left Alt", "Alt"}, {"Right Alt", "Alt"}, {"Space", "Space"}, {"CapsLock", "CapsLock"},
    {"F1", "F1"},       {"F2", "F2"}, {"F3", "F3"}, {"F4", "F4"}, {"F5", "F5"},
    {"F6", "F6"},       {"F7", "F7"}, {"F8", "F8"}, {"F9", "F9"}, {"F10", "F10"},
    {"F11", "F11"},     {"F12", "F12"}, {"Numlock", "NumLock"}, {"ScrollLock", "ScrollLock"},
    {"Keypad 7", "KP7"}, {"Keypad 8", "KP8"}, {"Keypad 9", "KP9"}, {"Keypad -", "KP-"},
    {"Keypad 4", "KP4"}, {"Keypad 5", "KP5"}, {"Keypad 6", "KP6"}, {"Keypad +", "KP+"},
    {"Keypad 1", "KP1"}, {"Keypad 2", "KP2"}, {"Keypad 3", "KP3"}, {"Keypad 0", "KP0"},
    {"Keypad .", "KP."}, {"Keypad Enter", "KPEnter"}, {"Keypad /", "KP/"},
    {"Home", "Home"},   {"Up", "Up"}, {"PageUp", "PgUp"}, {"Left", "Left"},
    {"Right", "Right"}, {"End", "End"}, {"Down", "Down"}, {"PageDown", "PgDn"},
    {"Insert", "Ins"},  {"Delete", "Del"},
};

}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const KeyName> key_names() {
  return kNames;
}

}  // namespace detail

// Ignores case: "left shift" matches "Left Shift", becomes "Shift" and returns that key's scan
// code.
uint8_t key_scan_by_name(std::string_view sdl_name) {
  // Lengths are compared first because strncasecmp checks only the given number of characters:
  // without that, "E" would match "Escape".
  for (const detail::KeyName& n : detail::key_names())
    if (std::strlen(n.sdl) == sdl_name.size() &&
        strncasecmp(sdl_name.data(), n.sdl, sdl_name.size()) == 0)
      if (const detail::KeyDef* k = detail::find_key(n.pc)) return k->scan;
  // 0 means no key; an empty name ends here too, as no entry has length zero.
  return 0;
}

}  // namespace vpc
