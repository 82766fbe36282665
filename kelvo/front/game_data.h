#pragma once
#include <cstdint>
#include <cstdio>

// The level list of game.dat and the current level's six file names.

inline constexpr int kMaxLevels = 6;
inline constexpr int kNameSize = 13;  // 12 characters and the terminator

// Names: 0 map, 1 background tiles, 2 tile attributes, 3 foreground tiles, 4 unused, 5 sprite list.
extern char levelTable[kMaxLevels][6][kNameSize];
extern char currentNames[6][kNameSize];

// Reads the level count and names; data outside the limits ends through fatalExit.
void readLevelList(std::FILE* file);
void makeLevelCurrent(int level);
