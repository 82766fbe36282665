// The azmel.ini reader: any text gives settings the game can use, and what
// it writes reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings_file.h"

using namespace azmel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Settings s = parseSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  if (s.playerCount < 0 || s.playerCount > 4) __builtin_trap();
  for (int p = 1; p <= 4; ++p) {
    if (s.playerNames[p].size() > 255) __builtin_trap();
  }
  const Settings back = parseSettings(formatSettings(s));
  if (back.playerCount != s.playerCount || back.soundEffectsOn != s.soundEffectsOn ||
      back.trueFalseMode != s.trueFalseMode) {
    __builtin_trap();
  }
  for (int p = 1; p <= 4; ++p) {
    // Names keep their text, line breaks aside (they would split the file's lines).
    std::string expected = s.playerNames[p];
    for (char& c : expected) {
      if (c == '\r' || c == '\n') c = ' ';
    }
    if (back.playerNames[p] != expected) __builtin_trap();
  }
  return 0;
}
