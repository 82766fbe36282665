#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// The level list of game.dat and the current level's six file names.

inline constexpr int kMaxLevels = 6;
inline constexpr int kNameSize = 13;  // 12 characters and the terminator
inline constexpr int kNamesPerLevel = 6;
enum LevelName : int {
  kNameMap = 0,
  kNameBackgroundTiles = 1,
  kNameTileAttributes = 2,
  kNameForegroundTiles = 3,
  kNameUnused = 4,
  kNameSpriteList = 5,
};

extern char levelTable[kMaxLevels][kNamesPerLevel][kNameSize];
extern char currentNames[kNamesPerLevel][kNameSize];

// Parses the text of game.dat into levelCount and levelTable. Returns nullptr,
// or the reason the text breaks the format (and nothing is changed).
const char* parseLevelList(const char* text, size_t size);
// Reads an open game.dat; a text that breaks the format ends through fatalExit.
void readLevelList(std::FILE* file);
void makeLevelCurrent(int level);

// Reads a whole file, at most maxBytes; false when it cannot be opened or is larger.
bool readWholeFile(const char* path, size_t maxBytes, char** data, size_t* size);
