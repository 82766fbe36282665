#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"
#include "palette.h"

// The five levels' tile pictures, attribute bytes and maps.
namespace kdisk {

constexpr int kMapColumns = 22;  // what one video page shows, so no cell is undefined
constexpr int kNoForeground = 255;
constexpr int kTileSheetTiles = 240;
constexpr int kForegroundTiles = 28;

struct LevelArt {
  Palette palette;
  Image background;  // 320 x 192: tile t at ((t mod 20) x 16, (t div 20) x 16)
  Image foreground;  // 64 x 112: tiles 0-13 in the left pair of columns, 14-27 the right
  std::vector<uint8_t> attributes;               // 240 bytes: 0 ground, 1 detail, 2 structure
  std::vector<std::vector<uint8_t>> back, fore;  // [column][row]
  int tilesUsed = 0, foregroundUsed = 0;         // checked against the sheet sizes by the builder
};

// Map rows for a level that ends at a wave clock value, so that the view reaches
// the map top shortly before the end when the game runs at 70 frames a second.
int levelRows(int endClock);
// The wave clock value that ends a level (level 5 ends one step above it).
int levelEndClock(int level);

LevelArt buildLevel(int level);

}  // namespace kdisk
