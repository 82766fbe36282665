/*
 * Turns the colour arguments of a command into attribute numbers. A pair is cut from the raw tail
 * at its commas, and each part is then trimmed, raised to upper case and read as a number or as an
 * exact name. The parsers only return false on an undefined colour; quoted_text_in_colour takes
 * the whole path to the console's current colour and reports the failure itself.
 */
#include "colour_names.h"

#include <array>

#include "console.h"
#include "string_primitives.h"

namespace murvan {
namespace {

struct ColourName {
  const char* name;
  int value;
};

constexpr ColourName kColourNames[] = {
    {"BLACK", 0},         {"DARK BLACK", 0},     {"DARK BLUE", 1},      {"DARK GREEN", 2},
    {"DARK CYAN", 3},     {"DARK RED", 4},       {"DARK MAGENTA", 5},   {"DARK PURPLE", 5},
    {"BROWN", 6},         {"DARK BROWN", 6},     {"DARK YELLOW", 6},    {"GREY", 7},
    {"GRAY", 7},          {"DARK WHITE", 7},     {"LIGHT GRAY", 7},     {"LIGHT GREY", 7},
    {"DARK GRAY", 8},     {"DARK GREY", 8},      {"BLUE", 9},           {"LIGHT BLUE", 9},
    {"BRIGHT BLUE", 9},   {"GREEN", 10},         {"LIGHT GREEN", 10},   {"BRIGHT GREEN", 10},
    {"CYAN", 11},         {"LIGHT CYAN", 11},    {"BRIGHT CYAN", 11},   {"RED", 12},
    {"LIGHT RED", 12},    {"BRIGHT RED", 12},    {"LIGHT MAGENTA", 13}, {"MAGENTA", 13},
    {"PURPLE", 13},       {"LIGHT PURPLE", 13},  {"BRIGHT PURPLE", 13}, {"YELLOW", 14},
    {"LIGHT YELLOW", 14}, {"BRIGHT YELLOW", 14}, {"WHITE", 15},         {"LIGHT WHITE", 15},
    {"BRIGHT WHITE", 15},
};

constexpr const char* kBlinkPrefix = "FLASHING";
// Lies above the 16 plain colours; set_colour moves this bit to bit 7 of the attribute.
constexpr int kBlink = 16;

}  // namespace

bool parse_colour(const std::string& text, int& colour) {
  std::string t = upper(trim_left(trim_right(text)));
  int blink = 0;
  if (left(t, 8) == kBlinkPrefix) {
    blink = kBlink;
    t = trim_left(t.substr(8));
  }
  // Each pass drops one space of a pair, so names typed with wider gaps still match the table's
  // single spaces.
  for (size_t pair = t.find("  "); pair != std::string::npos; pair = t.find("  ")) t.erase(pair, 1);
  // An omitted colour arrives as empty text and becomes 0, so ", 14" gives 14 on 0 whatever
  // default_bg was.
  if (t.empty() || t == "0") {
    colour = 0;
    return true;
  }
  const double number = number_prefix(t);
  // There is no upper limit here, as set_colour masks the bits; "FLASHING 4" gives 16 + 4 = 20.
  if (number > 0) {
    colour = blink + nearest_int(number);
    return true;
  }
  for (const ColourName& entry : kColourNames) {
    if (t == entry.name) {
      colour = blink + entry.value;
      return true;
    }
  }
  return false;
}

bool split_colour_pair(const std::string& tail, int from, int default_fg, int default_bg, int& fg,
                       int& bg) {
  fg = default_fg;
  bg = default_bg;
  // Positions count from 1 and 0 means not found. For a rest of " 14, 1", k is 4, giving " 14" and
  // " 1", which parse_colour trims.
  const int p = find_from(from, tail, ",");
  if (p == 0) return true;
  const std::string rest = substring(tail, p + 1, -1);
  const int k = find(rest, ",");
  const std::string fg_text = k > 0 ? left(rest, k - 1) : rest;
  const std::string bg_text = k > 0 ? substring(rest, k + 1, -1) : std::string();
  return parse_colour(fg_text, fg) && parse_colour(bg_text, bg);
}

void undefined_colour() {
  set_colour(15, 0);
  write_line("Undefined color.");
  beep();
  set_colour(7, 0);
}

bool quoted_text_in_colour(const std::string& tail, std::string& text) {
  const Quoted quoted = first_quoted(tail);
  int fg = 0, bg = 0;
  if (!split_colour_pair(tail, quoted.close, 15, 0, fg, bg)) {
    undefined_colour();
    return false;
  }
  set_colour(fg, bg);
  text = quoted.text;
  return true;
}

}  // namespace murvan
