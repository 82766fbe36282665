#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/services.h"

namespace kelvo {

// The level list of game.dat and the current level's six file names.

inline constexpr int kMaxLevels = 6;
inline constexpr int kNameSize = 13;  // 12 characters and the terminator
inline constexpr int kNamesPerLevel = 6;
// The names' order is the engine's LevelName; levelFileName serves it.

struct LevelList {
  int16_t levelCount = 0;
  char levelTable[kMaxLevels][kNamesPerLevel][kNameSize] = {};
  char currentNames[kNamesPerLevel][kNameSize] = {};
};
extern LevelList levels;

// Parses the text of game.dat into levelCount and levelTable. Returns nullptr,
// or the reason the text breaks the format (and nothing is changed).
const char* parseLevelList(const char* text, size_t size);
// Reads game.dat of the current folder; a missing or unreadable file, or a
// text that breaks the format, ends the program through fatalExit.
void loadLevelList();
void makeLevelCurrent(int level);

}  // namespace kelvo
