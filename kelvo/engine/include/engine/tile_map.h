#pragma once
#include <cstddef>
#include <cstdint>

namespace kelvo {

// The level's tile map, the two video pages of 22 x 15 tiles in the page
// memory, the dirty-tile grids, scrolling and the page flip.

inline constexpr int kSurfaceWidth = 352;
inline constexpr int kSurfaceHeight = 744;
inline constexpr int kPageColumns = 22;
inline constexpr int kPageRows = 15;
inline constexpr int kMapColumns = 30;
inline constexpr int kMapRows = 600;
inline constexpr int kTileSheetTop = 480;
inline constexpr int kTileAttributes = 240;

// The level's map. Layers are column-major: cell (c, r) at c * kMapRows + r.
struct TileMap {
  uint8_t backgroundLayer[kMapColumns * kMapRows] = {};
  uint8_t foregroundLayer[kMapColumns * kMapRows] = {};  // > 27: no foreground tile
  int16_t mapWidth = 0;
  int16_t mapHeight = 0;
};
extern TileMap tileMap;

// Screen state: where the view stands in the map and which page shows.
struct View {
  int16_t pageColumn = 0;
  int16_t pageRow = 0;
  int16_t fineX = 0;  // 0..32
  int16_t fineY = 0;  // 0..40
  int16_t displayedTop = 0;
  int16_t displayedBottom = 239;
  int16_t drawingTop = 240;
  int16_t drawingBottom = 479;
  int16_t displayedGrid = 0;
  int16_t drawingGrid = 1;
  bool scrollFlag = false;
  int16_t viewLimitX = 0;
  int16_t viewLimitY = 0;
  // Dirty-tile grids of the two pages: index column * kPageRows + row.
  uint8_t dirtyGrid[2][kPageColumns * kPageRows] = {};
};
extern View view;

// Derived view values: world y at a page's top row, world x and y of the visible window.
inline int16_t pageTop() {
  return static_cast<int16_t>(view.pageRow * 16);
}
inline int16_t viewLeft() {
  return static_cast<int16_t>(view.pageColumn * 16 + view.fineX);
}
inline int16_t viewTop() {
  return static_cast<int16_t>(view.pageRow * 16 + view.fineY);
}
// Screen positions relative to the visible window, on the displayed page.
inline int screenX(int x) {
  return view.fineX + x;
}
inline int screenY(int y) {
  return view.displayedTop + view.fineY + y;
}

void loadLevelMap();
void placeView(int x, int y);
// Moves the view up by n (1..15) pixels: 1 when done, -1 at the map top (nothing moved).
int scrollUp(int n);
void scrollCatchUp();
void restoreMarkedTiles();
void flipPages();
void copyDisplayedPage();
void drawBackgroundTile(int column, int row);
void drawForegroundTile(int column, int row);

// Parses a map file into the layers, mapWidth and mapHeight. Returns nullptr,
// or what is wrong with it (and nothing is changed).
const char* parseMapFile(const uint8_t* data, size_t size);

}  // namespace kelvo
