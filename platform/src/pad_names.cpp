/*
 * Maps controller buttons and axes to lower-case names and back by their position in two tables.
 */
#include <cctype>
#include <string>

#include "pad_state.h"

namespace vpc::detail {

namespace {
// The order must match PadButton, because the index found here is cast straight to it.
constexpr const char* kButtonNames[kPadButtons] = {
    "a",     "b",     "x",         "y",          "back",         "guide",         "start", "leftstick",
    "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"};
constexpr const char* kAxisNames[kPadAxes] = {"leftx",  "lefty",       "rightx",
                                              "righty", "lefttrigger", "righttrigger"};
}  // namespace

int find_pad_button(std::string_view name) {
  for (int i = 0; i < kPadButtons; ++i)
    if (name == kButtonNames[i]) return i;
  return -1;
}

const char* pad_button_name(int i) {
  // An index out of range gives an empty string, not null, so callers can append the result.
  return i >= 0 && i < kPadButtons ? kButtonNames[i] : "";
}

const char* pad_axis_name(int i) {
  return i >= 0 && i < kPadAxes ? kAxisNames[i] : "";
}

int find_pad_axis(std::string_view name) {
  for (int i = 0; i < kPadAxes; ++i)
    if (name == kAxisNames[i]) return i;
  return -1;
}

}  // namespace vpc::detail

namespace vpc {

bool pad_button_by_name(std::string_view name, PadButton* b) {
  std::string lower(name);
  // The cast keeps negative char values out of std::tolower, where they are undefined.
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  const int i = detail::find_pad_button(lower);
  // An unknown name leaves *b untouched.
  if (i < 0) return false;
  *b = PadButton(i);
  return true;
}

}  // namespace vpc
